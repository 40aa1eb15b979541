#pragma once

namespace ss {

class GameObject;

/// Adds the house-ad card to the home screen's `canvas`: the hidden panel "custom_ad" with its picture
/// "Image", its video "Video" and the "download_butn" button, and the CustomAds object that fills and
/// shows it once its media is ready.
void AddHouseAdPanel(GameObject& canvas);

}  // namespace ss
