/*
 * Holds the fixed table of player skins, each built by Look from a few colours, a hat and a build,
 * and hands it out by reference through Skins.
 */
#include "game/player/Skins.h"

namespace ss {
namespace {

// Fields not passed in keep FigureLook's defaults, so gun stays false for every skin; a skin tone
// is given only where it differs from the default.
FigureLook Look(Vec4 shirt, Vec4 pants, Vec4 accent, FigureLook::Hat hat, float bulk, float height,
                Vec4 skin = {0.93f, 0.76f, 0.62f, 1.f}) {
  FigureLook l;
  l.shirt = shirt;
  l.pants = pants;
  l.accent = accent;
  l.hat = hat;
  l.bulk = bulk;
  l.height = height;
  l.skin = skin;
  return l;
}

}  // namespace

const std::vector<Skin>& Skins() {
  using Hat = FigureLook::Hat;
  // Built once, on the first call, and shared by all callers afterwards. Order matters: the first
  // entry is the free one, and SkinsBanner names the first and last.
  static const std::vector<Skin> skins = {
      {"Shade", 0,
       Look({0.12f, 0.12f, 0.16f, 1}, {0.08f, 0.08f, 0.1f, 1}, {0.75f, 0.1f, 0.12f, 1}, Hat::Bandana, 1.f,
            1.f)},
      {"Scout", 150,
       Look({0.22f, 0.55f, 0.25f, 1}, {0.35f, 0.28f, 0.18f, 1}, {0.18f, 0.35f, 0.15f, 1}, Hat::Cap, 0.9f,
            0.95f)},
      {"Ronin", 300,
       Look({0.7f, 0.12f, 0.12f, 1}, {0.15f, 0.1f, 0.1f, 1}, {0.95f, 0.85f, 0.3f, 1}, Hat::Hood, 1.05f, 1.f)},
      {"Brute", 500,
       Look({0.45f, 0.3f, 0.6f, 1}, {0.2f, 0.2f, 0.25f, 1}, {0.3f, 0.3f, 0.3f, 1}, Hat::Helmet, 1.35f, 1.08f,
            {0.75f, 0.55f, 0.42f, 1})},
      {"Agent", 800,
       Look({0.9f, 0.9f, 0.92f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.05f, 0.05f, 0.05f, 1}, Hat::TopHat, 0.95f,
            1.04f)},
      {"Phantom", 1200,
       Look({0.2f, 0.75f, 0.85f, 1}, {0.1f, 0.25f, 0.4f, 1}, {0.95f, 0.95f, 1.f, 1}, Hat::Hood, 0.85f, 0.92f,
            {0.85f, 0.9f, 0.95f, 1})},
  };
  return skins;
}

}  // namespace ss
