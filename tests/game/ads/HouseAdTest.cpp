/*
 * These tests run the real home screen against a local ad server: each sets the config entry and
 * the media to be served, loads HomeScene, steps until the panel settles, then checks the panel,
 * its child objects and the files on disk. Setup first puts two known files in place, so an
 * untouched file can be told from a replaced one. ShowHome reads the shared log to see that an
 * attempt has failed, so loops clear the log before each pass. The last test starts the game
 * binary as a process of its own and reads its report instead.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Report.h"
#include "engine/runtime/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/CustomAds.h"
#include "tests/game/ads/AdServerFixture.h"
#include "tests/support/TinyClip.h"

namespace ss::test {
namespace {

// A 12 x 20 PNG, made here with SDL_image.
// `bytes` as a gzip member of stored (uncompressed) deflate blocks.
std::string Gzipped(const std::string& bytes) {
  // CRC-32 as the gzip trailer wants it: the register starts as all ones and is inverted again
  // after the last byte.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  // Low byte first, as gzip and deflate store their numbers: le(0x1234, 2) gives the bytes 34 12.
  auto le = [](uint32_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  // The length 10 must be given because the header holds zero bytes, and a string built from the
  // pointer alone would end at the first.
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465. The test
  // for at == 0 lets empty input in once, as a deflate stream needs at least one block.
  for (size_t at = 0; at < bytes.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, bytes.size() - at);
    // Only the last block carries the final flag; a reader would stop early, or run on into the
    // trailer, if it were wrong.
    out += static_cast<char>(at + n >= bytes.size() ? 1 : 0);
    // The length is followed by its complement, which a reader checks: n = 3 is written as 03 00
    // FC FF.
    out += le(static_cast<uint32_t>(n), 2) + le(static_cast<uint32_t>(~n & 0xFFFF), 2) + bytes.substr(at, n);
    if (bytes.empty()) break;
  }
  // The checksum and the size both describe the unpacked bytes, not the blocks written above.
  return out + le(crc, 4) + le(static_cast<uint32_t>(bytes.size()), 4);
}

// Goes through a file, so `dir` must exist, and made.png stays behind in it. The sides differ so
// that a swapped width and height would be noticed.
std::string PngBytes(const std::filesystem::path& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 60, 30, 255));
  const std::filesystem::path file = dir / "made.png";
  EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
  return ReadFileBytes(file);
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed before the
// function returns and the bytes can be read back at once.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class HouseAdTest : public AdServerFixture {
 protected:
  // The folder has to exist before the picture and the clip are written into it. A failed ASSERT
  // here keeps the test body from running.
  void SetUp() override {
    AdServerFixture::SetUp();
    std::filesystem::create_directories(folderPath_);
    png_ = PngBytes(folderPath_);
    std::string error;
    ASSERT_TRUE(EncodeTinyClip(folderPath_ / "made.mp4", 32, 24, 3, 10, &error)) << error;
    clip_ = ReadFileBytes(folderPath_ / "made.mp4");
    SetMedia("pic.png", {200, png_, "image/png"});
    SetMedia("clip.mp4", {200, clip_, "video/mp4"});
    // Files of an earlier run, which a run must never damage unless it has something better.
    WriteFile(DataFile("imageFile.jpg"), "earlier picture");
    WriteFile(DataFile("videoFile.mp4"), "earlier video");
  }
  // Shows the home screen and steps until its panel has settled (shown, or hidden again after trying).
  CustomAds& ShowHome() {
    // Current is read only after the load, since each load makes the home screen start anew; use
    // the returned reference only until the next one.
    harness_->Load("HomeScene");
    CustomAds* ads = CustomAds::Current.get();
    EXPECT_NE(ads, nullptr);
    // Hidden alone does not show that an attempt was made, so the log line is needed too. A line
    // left from an earlier pass would end the wait too soon.
    EXPECT_TRUE(StepUntil([&] {
      return ads->state() == CustomAds::State::Shown ||
             (ads->state() == CustomAds::State::Hidden && Log::Contains("house ad not shown"));
    }));
    return *ads;
  }
  GameObject& Object(const char* name) {
    GameObject* o = harness_->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  int LinesContaining(const std::string& text) {
    int n = 0;
    for (const std::string& line : Log::Lines()) n += line.find(text) != std::string::npos;
    return n;
  }

  // The exact bytes served, kept for comparison with what the game writes to disk.
  std::string png_, clip_;
};

TEST_F(HouseAdTest, APictureIsSavedAndShownAtItsOwnSizeLeavingTheEarlierVideoAlone) {
  CustomAds& ads = ShowHome();
  ASSERT_EQ(ads.state(), CustomAds::State::Shown);
  EXPECT_EQ(ads.kind(), "image");
  EXPECT_TRUE(Object("custom_ad").activeSelf());
  EXPECT_TRUE(Object("Image").activeSelf());
  EXPECT_FALSE(Object("Video").activeSelf());
  const std::shared_ptr<Texture>& texture = Object("Image").GetComponent<Image>()->texture();
  ASSERT_TRUE(texture);
  // 12 x 20 is the size of the served picture, so the texture was decoded from it and not scaled.
  EXPECT_EQ(texture->width(), 12);
  EXPECT_EQ(texture->height(), 20);
  // The served bytes are stored as they came: PNG data under a .jpg name.
  EXPECT_EQ(ReadFileBytes(DataFile("imageFile.jpg")), png_);
  EXPECT_EQ(ReadFileBytes(DataFile("videoFile.mp4")), "earlier video");
  const nlohmann::json report = BuildReport(SceneManager::Active())["ads"]["houseAd"];
  // The comparison is exact, so an added member in houseAd fails here as well.
  EXPECT_EQ(report, (nlohmann::json{{"state", "shown"}, {"kind", "image"}}));

  // Each start of the home screen fetches and writes the media again.
  WriteFile(DataFile("imageFile.jpg"), "stale");
  ShowHome();
  // One request for each of the two loads: the file already on disk does not stand in for a
  // download.
  EXPECT_EQ(MediaGets(), 2);
  EXPECT_EQ(ReadFileBytes(DataFile("imageFile.jpg")), png_);
}

TEST_F(HouseAdTest, AnythingButExactlyImageSelectsTheVideoWhichPlaysLeavingTheEarlierPictureAlone) {
  // "Image" with a capital shows that the match is case-sensitive.
  for (const char* priority : {"Image", "video", ""}) {
    Log::Clear();
    nlohmann::json entry = GoodEntry();
    entry["preview_priority"] = priority;
    SetConfig(entry);
    CustomAds& ads = ShowHome();
    ASSERT_EQ(ads.state(), CustomAds::State::Shown) << priority;
    EXPECT_EQ(ads.kind(), "video") << priority;
    EXPECT_TRUE(Log::Contains("File Saved!")) << priority;
    EXPECT_TRUE(Log::Contains(Url("/media/clip.mp4"))) << "the video address is logged";
    EXPECT_TRUE(Object("Video").activeSelf()) << priority;
    EXPECT_FALSE(Object("Image").activeSelf()) << priority;
    EXPECT_EQ(ReadFileBytes(DataFile("videoFile.mp4")), clip_) << priority;
    EXPECT_EQ(ReadFileBytes(DataFile("imageFile.jpg")), "earlier picture") << priority;
    const VideoPlayer* player = Object("Video").GetComponent<VideoPlayer>();
    ASSERT_NE(player, nullptr);
    // The object's Image must hold the very texture the player decodes into, or the screen would
    // not follow the video.
    EXPECT_EQ(Object("Video").GetComponent<Image>()->texture(), player->texture());
    EXPECT_EQ(player->texture()->width(), 32) << "a picture is on show, never an empty texture";
    // Taken after the panel is shown, so frames decoded while it was being prepared do not count
    // as playing.
    const int decoded = player->framesDecoded();
    harness_->Step(25);  // half a second of game time at 50 fps
    EXPECT_GT(player->framesDecoded(), decoded) << "the video plays once shown";
  }
}

TEST_F(HouseAdTest, AFailedOrUnusableDownloadKeepsTheEarlierFilesAndThePanelHidden) {
  struct Case {
    const char* what;
    const char* priority;
    std::string address;
    Canned media;
  };
  // The oversized picture is one byte over the cap, the smallest size that must be refused. The
  // gzip case wraps a valid picture, so only its encoding can be the reason for refusal.
  const Case cases[] = {
      {"a missing picture", "image", Url("/media/pic.png"), {404, "Not Found"}},
      {"a server error for the video", "video", Url("/media/clip.mp4"), {503, "busy"}},
      {"a picture over the size cap",
       "image",
       Url("/media/pic.png"),
       {200, std::string(CustomAds::kMaxMediaBytes + 1, 'x')}},
      {"a picture that does not decode", "image", Url("/media/pic.png"), {200, "<html>not a picture</html>"}},
      {"a video that does not open", "video", Url("/media/clip.mp4"), {200, "<html>not a video</html>"}},
      {"a picture address that is not http", "image", "file:///etc/hostname", {}},
      // Media is asked for as it is stored: an encoding never asked for is not undone on the main thread.
      {"a gzip-encoded picture", "image", Url("/media/pic.png"), {200, Gzipped(png_), "image/png", "gzip"}},
      {"no server for the media", "video", "http://127.0.0.1:1/clip.mp4", {}},
  };
  for (const Case& c : cases) {
    Log::Clear();
    nlohmann::json entry = GoodEntry();
    entry["preview_priority"] = c.priority;
    // Only the address that the priority selects is replaced. The other kind keeps its entry, so
    // falling back to it would show the panel and fail the case.
    entry[std::string(c.priority) == "image" ? "image_preview" : "video_preview"] = c.address;
    SetConfig(entry);
    SetMedia(std::string(c.priority) == "image" ? "pic.png" : "clip.mp4", c.media);
    CustomAds& ads = ShowHome();
    EXPECT_EQ(ads.state(), CustomAds::State::Hidden) << c.what;
    EXPECT_FALSE(Object("custom_ad").activeSelf()) << c.what;
    // Exactly one line for each start: a failure is reported, and not repeated.
    EXPECT_EQ(LinesContaining("house ad not shown"), 1) << c.what;
    EXPECT_EQ(ReadFileBytes(DataFile("imageFile.jpg")), "earlier picture") << c.what;
    EXPECT_EQ(ReadFileBytes(DataFile("videoFile.mp4")), "earlier video") << c.what;
    // rfind with position 0 matches only at the start of a name, so this finds a leftover
    // videoFile.mp4.new with any ending.
    for (const auto& file : std::filesystem::directory_iterator(folderPath_))
      EXPECT_EQ(file.path().filename().string().rfind("videoFile.mp4.new", 0), std::string::npos) << c.what;
  }
}

TEST_F(HouseAdTest, AnUnreadableAnswerLeavesThePanelHidden) {
  nlohmann::json noVideo = GoodEntry();
  noVideo["preview_priority"] = "video";
  noVideo.erase("video_preview");
  // Status 0 is a mark used by this table: no answer is set, and the server address is pointed at
  // a port with no server.
  const std::pair<const char*, Canned> cases[] = {
      {"no server", {0, ""}},
      {"not JSON", {200, "<html>"}},
      {"no chosen preview member", {200, nlohmann::json{{"zelta_ads", {noVideo}}}.dump()}},
  };
  for (const auto& [what, answer] : cases) {
    Log::Clear();
    if (answer.status == 0)
      Config::Main().Set("adServerUrl", "http://127.0.0.1:1");
    else
      SetConfigAnswer(answer);
    CustomAds& ads = ShowHome();
    EXPECT_EQ(ads.state(), CustomAds::State::Hidden) << what;
    EXPECT_FALSE(Object("custom_ad").activeSelf()) << what;
    // The attempt ends at the config answer, before any media is asked for.
    EXPECT_EQ(MediaGets(), 0) << what;
    // Puts the address back after the first case; otherwise the later answers would never be
    // fetched.
    Config::Main().Set("adServerUrl", Url(""));
  }
}

TEST_F(HouseAdTest, BothButtonsOpenTheStoreLinkOnEveryTap) {
  // Loads the scene directly, as the buttons are looked up before the ad has settled.
  harness_->Load("HomeScene");
  Button* panel = Object("custom_ad").GetComponent<Button>();
  Button* download = Object("download_butn").GetComponent<Button>();
  ASSERT_TRUE(panel && download);
  CustomAds& ads = *CustomAds::Current;
  ASSERT_TRUE(StepUntil([&] { return ads.state() == CustomAds::State::Shown; }));
  for (int tap = 0; tap < 3; ++tap) {
    panel->Click();
    download->Click();
  }
  // Three rounds of two buttons give six openings, so no tap is swallowed as a repeat.
  EXPECT_EQ(opened_, std::vector<std::string>(6, kStoreLink));

  // A link that is not http or https is refused with a log line, not opened.
  opened_.clear();
  Log::Clear();
  nlohmann::json entry = GoodEntry();
  entry["preview_store_link"] = "javascript:alert(1)";
  SetConfig(entry);
  CustomAds& again = ShowHome();
  // A bad store link does not keep the ad from showing; it is refused only when pressed.
  ASSERT_EQ(again.state(), CustomAds::State::Shown);
  Object("download_butn").GetComponent<Button>()->Click();
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(Log::Contains("refusing to open 'javascript:alert(1)'"));
}

TEST_F(HouseAdTest, AHeadlessRunAgainstALocalServerShowsTheBannerAndWritesTheMedia) {
  // A folder of its own, so a picture found there can only come from the started process.
  const std::filesystem::path dataDir = folderPath_ / "run";
  const std::filesystem::path report = folderPath_ / "report.json";
  // From the boot scene, which makes the ad manager, to the home screen. Headless frames are not paced,
  // so the run is given enough of them for the loopback replies.
  const std::string cmd = "SHADOWSTEP_AD_SERVER_URL=" + Url("") + " " + SHADOWSTEP_BINARY +
                          " --headless --frames 300000 --data-dir " + dataDir.string() + " --report " +
                          report.string() + " > /dev/null 2>&1";
  // This call blocks until the game exits, so the server has to answer without help from this
  // thread. The report is read only after a clean exit.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const nlohmann::json ads = nlohmann::json::parse(ReadFileBytes(report))["ads"];
  EXPECT_EQ(ads["bannerState"], "shown") << ads.dump();
  EXPECT_EQ(ads["bannerUnit"], kServerBanner);
  EXPECT_EQ(ads["houseAd"], (nlohmann::json{{"state", "shown"}, {"kind", "image"}}));
  EXPECT_EQ(ReadFileBytes(dataDir / "imageFile.jpg"), png_);
}

}  // namespace
}  // namespace ss::test
