// Recording to a video file: the rules that need no encoder, and the sound kept in
// step with the frames by a real recorder.
#include "recorder/recording.h"

#include <filesystem>
#include <vector>

#include "host/frame_pump.h"
#include "host/settings.h"
#include "recorder/record_rules.h"
#include "support.h"

namespace {

using recorder::AudioFramesDue;
using recorder::DefaultRecordSize;
using recorder::RecordFormatFor;
using recorder::RecordSize;

// Each row's path and lossless flag go to RecordFormatFor. A row with a null container expects
// null back, and `continue` then skips the field checks. The rows show that the extension matches
// without regard to case ("demo.MP4"), that only the last path component counts ("a/b.c/demo.webm"
// is accepted, "dir.mkv/demo" is refused), and that lossless is accepted for .mkv but refused for
// .mp4.
TEST(RecordRules, TheExtensionChoosesTheFormats) {
  struct Row {
    const char* path;
    bool lossless;
    const char* container;  // null: refused
    const char* video;
    const char* audio;
  };
  const Row rows[] = {
      {"demo.mkv", false, "matroska", "libx264", "flac"},
      {"demo.MP4", false, "mp4", "libx264", "aac"},
      {"a/b.c/demo.webm", false, "webm", "libvpx-vp9", "libopus"},
      {"exact.mkv", true, "matroska", "ffv1", "flac"},
      {"exact.mp4", true, nullptr, nullptr, nullptr},
      {"demo.avi", false, nullptr, nullptr, nullptr},
      {"demo", false, nullptr, nullptr, nullptr},
      {"dir.mkv/demo", false, nullptr, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    const recorder::RecordFormat* f = RecordFormatFor(r.path, r.lossless);
    if (!r.container) {
      EXPECT_EQ(f, nullptr) << r.path;
      continue;
    }
    ASSERT_NE(f, nullptr) << r.path;
    EXPECT_STREQ(f->container, r.container) << r.path;
    EXPECT_STREQ(f->video_codec, r.video) << r.path;
    EXPECT_STREQ(f->audio_codec, r.audio) << r.path;
    // The rgb flag must follow the lossless request, so in these rows only the ffv1 format is rgb.
    EXPECT_EQ(f->rgb, r.lossless) << r.path;
  }
}

// Small modes are recorded at 1080 lines. Up to 1600 wide the width is 4:3, so 320 x 200 gives
// 1080 * 4 / 3 = 1440. Above that the pixels are square, so 1680 x 1050 gives 1080 * 1680 / 1050 =
// 1728. Modes of 1080 lines or more keep their size, except that odd sides come out one larger
// (1001 x 1081 gives 1002 x 1082).
TEST(RecordRules, SmallModesGrowTo1080LinesAtTheShapeOfTheirMonitor) {
  struct Row {
    int w, h;
    RecordSize expected;
  };
  const Row rows[] = {
      {320, 200, {1440, 1080}},
      {640, 400, {1440, 1080}},
      {640, 480, {1440, 1080}},
      {1024, 768, {1440, 1080}},
      {1600, 1000, {1440, 1080}} /* the 4:3 rule holds up to 1600 wide */,
      {1680, 1050, {1728, 1080}},
      {1920, 1080, {1920, 1080}},
      {3840, 2160, {3840, 2160}},
      {1001, 1081, {1002, 1082}},
  };
  for (const Row& r : rows) {
    RecordSize s = DefaultRecordSize(r.w, r.h);
    EXPECT_EQ(s.width, r.expected.width) << r.w << "x" << r.h;
    EXPECT_EQ(s.height, r.expected.height) << r.w << "x" << r.h;
  }
}

// ParseRecordSize sets `native` only for "native" and clears it for any other word it accepts.
TEST(RecordRules, SizeWordsAreWidthByHeightOrNative) {
  bool native = false;
  RecordSize s;
  EXPECT_TRUE(recorder::ParseRecordSize("1280x720", native, s));
  EXPECT_FALSE(native);
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 720);
  EXPECT_TRUE(recorder::ParseRecordSize("native", native, s));
  EXPECT_TRUE(native);
  // 4k: 2160 lines at the mode's shape, 4:3 up to 1600 wide, square pixels above.
  EXPECT_TRUE(recorder::ParseRecordSize("4k", native, s));
  EXPECT_FALSE(native);
  // A width of 0 leaves the width to RecordSizeAtLines. At 2160 lines, 320 x 200 gets 2160 * 4 / 3
  // = 2880 and 1920 x 1080 gets 2160 * 16 / 9 = 3840.
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 2160);
  EXPECT_EQ(recorder::RecordSizeAtLines(320, 200, s.height).width, 2880);
  EXPECT_EQ(recorder::RecordSizeAtLines(1920, 1080, s.height).width, 3840);
  // Refused: missing sides, a separator other than 'x', a sign, sizes too small or too large,
  // stray characters and a third part.
  for (const char* bad : {"", "x", "1280x", "x720", "1280*720", "-1x5", "1x720", "9000x720", "12a0x720", "1280x720x3"})
    EXPECT_FALSE(recorder::ParseRecordSize(bad, native, s)) << bad;
}

// The result is ms * rate / 1000 rounded to the nearest sample frame. 106000 * 48000 is larger
// than 32 bits can hold, yet the expected 5088000 shows that the product does not wrap.
TEST(RecordRules, SoundDueIsTheRoundedDemoTimeInSampleFrames) {
  EXPECT_EQ(AudioFramesDue(0, 48000), 0u);
  EXPECT_EQ(AudioFramesDue(16, 48000), 768u);
  EXPECT_EQ(AudioFramesDue(106000, 48000), 5088000u);
  EXPECT_EQ(AudioFramesDue(1, 44100), 44u);   // 44.1 rounds down
  EXPECT_EQ(AudioFramesDue(3, 44100), 132u);  // 132.3
  EXPECT_EQ(AudioFramesDue(7, 44100), 309u);  // 308.7 rounds up
}

class RecordingTest : public test::DisplayTest {};

// A recording from 30 s to 70 s: the slide's chapter starts it, the bottle's is
// cut at its end, and what ended before the start is left out. One from just
// before the twirl starts with the twirl.
// The five parts' chapters of a recording that ends at `end_ms`.
std::vector<recorder::Chapter> PartsTo(uint32_t end_ms) {
  // Borders as in the timeline: each part ends where the next one starts.
  const std::vector<recorder::Chapter> parts{{0, 25000, "power-on"},
                                             {25000, 36000, "slide"},
                                             {36000, 62000, "twirl"},
                                             {62000, 68000, "bump"},
                                             {68000, 106000, "bottle"}};
  std::vector<recorder::Chapter> cut;
  // Parts that start at or after end_ms are dropped, and the last part kept is cut at end_ms.
  // PartsTo(64000) keeps four parts, with bump running 62000-64000.
  for (const recorder::Chapter& c : parts)
    if (c.start_ms < end_ms) cut.push_back({c.start_ms, std::min(c.end_ms, end_ms), c.title});
  return cut;
}

TEST(RecordRules, ChaptersStartFromTheRecordingsFirstFrame) {
  const std::vector<recorder::Chapter> demo = PartsTo(70000);
  // Power-on ends at 25000, before the start at 30000, so it is dropped. The slide is clipped to
  // the start, and every time is shifted down by 30000: slide 0-6000, twirl 6000-32000, bump
  // 32000-38000, bottle 38000-40000.
  const std::vector<recorder::Chapter> chapters = recorder::ChaptersFrom(demo, 30000);
  ASSERT_EQ(chapters.size(), 4u);
  const uint32_t starts[] = {0, 6000, 32000, 38000}, ends[] = {6000, 32000, 38000, 40000};
  for (size_t i = 0; i < chapters.size(); ++i) {
    EXPECT_EQ(chapters[i].start_ms, starts[i]) << i;
    EXPECT_EQ(chapters[i].end_ms, ends[i]) << i;
    // Index i + 1 skips the dropped power-on.
    EXPECT_EQ(chapters[i].title, demo[i + 1].title);
  }
  // Only 1 ms of the slide is left, and it gets no chapter. The twirl is stretched back to 0 and
  // ends at 62000 - 35999 = 26001.
  const std::vector<recorder::Chapter> from_twirl = recorder::ChaptersFrom(demo, 35999);
  ASSERT_EQ(from_twirl.size(), 3u);
  EXPECT_EQ(from_twirl[0].title, "twirl");
  EXPECT_EQ(from_twirl[0].start_ms, 0u);
  EXPECT_EQ(from_twirl[0].end_ms, 26001u);
}

// For a video site's description: a part under 10 s joins the one after it (the
// last the one before), and a span left with fewer than three says none.
TEST(RecordRules, AVideoSitesChaptersAreTenSecondsOrMoreAndThreeOrMore) {
  const auto titles = [](const std::vector<recorder::Chapter>& chapters) {
    std::string text;
    for (const recorder::Chapter& c : chapters)
      text += std::to_string(c.start_ms) + "-" + std::to_string(c.end_ms) + " " + c.title + "; ";
    return text;
  };
  // Chapters of the demo cut to `to` and started at `from`, then merged by the video-site rules.
  const auto span = [](uint32_t from, uint32_t to) {
    return recorder::VideoSiteChapters(recorder::ChaptersFrom(PartsTo(to), from));
  };
  // Bump lasts 6 s, so it joins the bottle after it.
  EXPECT_EQ(titles(span(0, 106000)),
            "0-25000 power-on; 25000-36000 slide; 36000-62000 twirl; 62000-106000 bump, bottle; ");
  // Bump is cut to 2 s and is last, so it joins the twirl before it.
  EXPECT_EQ(titles(span(0, 64000)), "0-25000 power-on; 25000-36000 slide; 36000-64000 twirl, bump; ");
  // Twirl 2 s, bump 6 s and bottle 7 s are all under 10 s. Merging leaves fewer than three
  // chapters, so the text is empty.
  EXPECT_EQ(titles(span(60000, 75000)), "");
}

// Sound is counted from the first frame's demo time, not from zero. At 60 fps, frame 1 comes at
// 36016, and 16 ms is 768 sample frames at 48000.
TEST_F(RecordingTest, AfterEveryFrameTheSoundHoldsExactlyTheFramesDue) {
  test::TempDir dir;
  std::vector<uint8_t> pixels(8 * 6 * 4, 0x40);
  const host::PresentedFrame frame{pixels.data(), 8, 6, 8 * 4, 32};
  for (int fps : {60, 50, 30, 1000}) {
    recorder::Recording recording;
    recorder::Recording::Request request;
    request.path = (dir.path() / ("steps" + std::to_string(fps) + ".mkv")).string();
    request.lossless = true;
    request.fps = fps;
    std::string error;
    ASSERT_TRUE(recording.Prepare(request, error)) << error;
    // Demo times as the virtual clock gives them, starting late as --start does.
    const uint32_t first = 36000;
    for (int k = 0; k < 3 * fps; ++k) {
      // The 64-bit product is truncated to whole milliseconds, so at 60 fps frames fall at 0, 16,
      // 33 and so on.
      const uint32_t t = first + uint32_t(uint64_t(k) * 1000 / fps);
      ASSERT_TRUE(recording.AddFrame(frame, t)) << recording.Error();
      ASSERT_EQ(recording.AudioFrames(), AudioFramesDue(t - first, 48000)) << fps << " fps, frame " << k;
    }
    ASSERT_TRUE(recording.Finish()) << recording.Error();
    // Each AddFrame counts once: 3 s of frames at every rate.
    EXPECT_EQ(recording.Frames(), uint64_t(3 * fps));
    EXPECT_TRUE(std::filesystem::exists(request.path));
  }
}

TEST_F(RecordingTest, AFailedRecordingLeavesNoFileBehind) {
  test::TempDir dir;
  std::vector<uint8_t> pixels(8 * 6 * 4, 0);
  const host::PresentedFrame frame{pixels.data(), 8, 6, 8 * 4, 32};
  {
    recorder::Recording recording;
    recorder::Recording::Request request;
    request.path = (dir.path() / "gone.mkv").string();
    std::string error;
    ASSERT_TRUE(recording.Prepare(request, error));
    ASSERT_TRUE(recording.AddFrame(frame, 0));
    // Abandon after a written frame must remove the partly written file.
    recording.Abandon();
  }
  // The directory must be empty afterwards.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
  recorder::Recording refused;
  recorder::Recording::Request request;
  request.path = (dir.path() / "x.avi").string();
  std::string error;
  // An .avi path is refused at Prepare, and the error names the extensions that are accepted.
  EXPECT_FALSE(refused.Prepare(request, error));
  EXPECT_NE(error.find(".mkv, .mp4, .webm"), std::string::npos) << error;
}

}  // namespace
