#pragma once
#include "engine/core/GameObject.h"

namespace ss {

class HomeController;

/// The home screen's settings panel under `canvas`, hidden, wired into `home` (its SettingPanel):
/// the switches "Music", "Sound" and "Vibration" on the buttons named after their operations, the
/// rate button "RateUs" and "Close_SettingPanel".
GameObject& BuildSettingPanel(GameObject& canvas, HomeController& home);
/// The skin shop under `canvas`, hidden, wired into `home` (its SkinPanel): one item per skin with its
/// picture, price, use label and in-use mark, the large preview "Player_Image", a coin counter (added to
/// the home's Coin_Text), "WatchVideo" with its coin burst, and "Close_SkinPanel".
GameObject& BuildSkinPanel(GameObject& canvas, HomeController& home);
/// The picture name of skin `n`: the texture its preview camera draws into.
std::string SkinPictureName(int n);

}  // namespace ss
