// The command line read into its struct, and where the data folder is found,
// without running the program.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "host/picture_geometry.h"
#include "shell/player_keys.h"
#include "support.h"

namespace {

// Returns a default Options when ParseOptions refuses the words, so callers read the refusal only
// from problem; on success problem is cleared, so a message left by an earlier case never carries
// into the next check.
Options Parse(std::vector<std::string> words, std::string& problem, bool web = false) {
  Options o;
  if (!ParseOptions(words, web, o, problem)) return Options{};
  problem.clear();
  return o;
}

TEST(Options, WordsBecomeSettingsOrOneProblem) {
  std::string problem;
  // One call covers window, rate, span, shot, aspect, scale and three trailing mode words; the
  // checks below show that --fps also sets the recording's rate.
  Options o = Parse({"--window", "--fps", "60", "--start", "36000", "--end", "62000", "--shot", "40000:a.png",
                     "--aspect", "square", "--scale", "integer", "640", "480", "16"},
                    problem);
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(o.windowed);
  EXPECT_EQ(o.fps, 60u);
  EXPECT_EQ(o.record.fps, 60);
  EXPECT_EQ(o.start_ms, 36000);
  EXPECT_EQ(o.end_ms, 62000);
  ASSERT_EQ(o.shots.size(), 1u);
  EXPECT_EQ(o.shots[0].demo_ms, 40000u);
  // A shot's relative file name comes back as an absolute path.
  EXPECT_TRUE(std::filesystem::path(o.shots[0].path).is_absolute());
  EXPECT_EQ(o.aspect, host::Aspect::kSquare);
  EXPECT_EQ(o.scale, host::Scale::kInteger);
  // The words that are not options are joined by single spaces into command_line, and mode_words
  // counts them: 640, 480 and 16 make 3.
  EXPECT_EQ(o.command_line, "640 480 16");
  EXPECT_EQ(o.mode_words, 3);
  // --tick is the tick loop's; the offset may be negative.
  o = Parse({"--tick", "5", "--refresh", "59.94", "--av-offset", "-40", "--pacing-report"}, problem);
  EXPECT_TRUE(o.tick_pacing);
  EXPECT_DOUBLE_EQ(o.refresh_hz, 59.94);
  EXPECT_EQ(o.av_offset_ms, -40);
  EXPECT_TRUE(o.pacing_report);

  // The first problem is the one said; what comes after --help is not read.
  const struct {
    std::vector<std::string> words;
    bool web;
    const char* problem;
  } refused[] = {
      {{"--fps"}, false, "--fps needs a whole number of frames a second from 1 to 100000"},
      {{"--fps", "1000000"}, false, "--fps needs a whole number of frames a second from 1 to 100000"},
      {{"--tick", "-5"}, false, "--tick needs a positive whole number"},
      {{"--start", "106001"}, false, "--start needs a demo time from 0 to 106000 ms"},
      {{"--start", "5000", "--end", "4000"}, false, "--end comes before --start"},
      {{"--record-size", "7681x100"}, false, "--record-size needs WIDTHxHEIGHT (2x2 to 7680x4320), native or 4k"},
      {{"--lossless"}, false, "--lossless and --record-size go with --record"},
      {{"--record", "a.mkv"}, true, "--record is not available in a web page"},
      {{"--log"}, true, "--log is not available in a web page (it writes files)"},
      {{"--loop", "--record", "a.mkv"}, false, "--loop does not go with --record (a recording ends)"},
      {{"--bogus"}, false, "unknown option --bogus"},
      {{"640", "4x0"}, false, "not a display mode number: '4x0'"},
      {{"--shot", "soon"}, false, "--shot needs MS:FILE"},
      {{"--pacing", "vsync"}, false, "--pacing needs display or tick"},
      {{"--refresh", "0"}, false, "--refresh needs a rate in Hz from 1 to 1000, such as 60 or 59.94"},
      {{"--refresh", "59.9.4"}, false, "--refresh needs a rate in Hz from 1 to 1000, such as 60 or 59.94"},
      {{"--display", "0"}, false, "--display needs a screen number from 1, or list"},
      {{"--av-offset", "1001"}, false, "--av-offset needs milliseconds from -1000 to 1000"},
      {{"--volume", "101"}, false, "--volume needs a volume from 0 to 100"},
      {{"--default-mode", "640x480"}, false, "--default-mode needs WIDTHxHEIGHTxBITS, such as 640x480x32"},
  };
  // Each refused case is parsed on its own and its Options is thrown away; only the whole message
  // is compared, labelled by the case's first word.
  for (const auto& r : refused) {
    Parse(r.words, problem, r.web);
    EXPECT_EQ(problem, r.problem) << r.words[0];
  }
  // Reading stops at --help, so the unknown --bogus after it raises no problem and help is still
  // set.
  EXPECT_TRUE(Parse({"--help", "--bogus"}, problem).help);
  EXPECT_EQ(problem, "");

  // A launcher's mode is played unless the command line gives one.
  EXPECT_EQ(Parse({"--default-mode", "640x480x32", "--volume", "0"}, problem).command_line, "640 480 32");
  // 0 is accepted as a volume, the bottom of the 0 to 100 range.
  EXPECT_EQ(Parse({"--volume", "0"}, problem).volume, 0);
  // Mode words given on the command line win over --default-mode's 640x480x32.
  EXPECT_EQ(Parse({"--default-mode", "640x480x32", "800", "600", "16"}, problem).command_line, "800 600 16");
  // With no mode words at all, mode_words is 0.
  EXPECT_EQ(Parse({"--start", "100"}, problem).mode_words, 0);

  // Options that another leaves nothing to do are said, not silently dropped.
  const struct {
    std::vector<std::string> words;
    const char* said;  // the start of the one line, or empty for none
  } unused[] = {
      {{"--record", "a.mkv", "--lossless", "--look", "crt"}, "--look crt is not drawn"},
      {{"--record", "a.mkv", "--av-offset", "0"}, "--av-offset does nothing in a recording"},
      {{"--record", "a.mkv", "--display", "list"}, "--display list lists the screens"},
      {{"--record", "a.mkv", "--look", "crt"}, ""},
      {{"--av-offset", "-20"}, ""},
  };
  for (const auto& u : unused) {
    const Options o = Parse(u.words, problem);
    // Each case yields at most one unused note: an empty said expects none, otherwise the note
    // must begin with said, since rfind at position 0 is a prefix test.
    ASSERT_EQ(o.unused.size(), *u.said ? 1u : 0u) << u.words.back();
    if (*u.said) {
      EXPECT_EQ(o.unused[0].rfind(u.said, 0), 0u) << o.unused[0];
    }
  }
}

// --help, README and the manual show the one table of keys the player has.
TEST(Options, HelpReadmeAndManualListTheKeysTable) {
  const auto read = [](const std::filesystem::path& path) {
    // Files are read from two folders above the fixture folder; a file that cannot be opened reads
    // as an empty string, so every search in it fails rather than passing.
    std::ifstream in(test::FixturePath("") / ".." / ".." / path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string readme = read("README.md"), manual = read("doc/velmora.6.in");
  const std::string usage = UsageText();
  // Each row of the key table must appear whole on its own line: indented two spaces in the usage
  // text and four in the README.
  std::istringstream lines(PlayerKeyLines(0));
  int rows = 0;
  for (std::string line; std::getline(lines, line); ++rows) {
    EXPECT_NE(usage.find("  " + line + "\n"), std::string::npos) << line;
    EXPECT_NE(readme.find("    " + line + "\n"), std::string::npos) << "README: " << line;
    // In roff a line starting with '.' is a request, so such a row is looked for with the \&
    // escape in front, as the manual must write it.
    const std::string roff = line[0] == '.' ? "\\&" + line : line;
    EXPECT_NE(manual.find("\n" + roff + "\n"), std::string::npos) << "manual: " << line;
  }
  // At least 18 rows are required, so an empty or cut-down table fails instead of passing with
  // nothing checked.
  EXPECT_GE(rows, 18);
}

TEST(DataFolder, TheFirstPlaceThatIsAFolderWithoutRepeats) {
  test::TempDir work;
  const std::filesystem::path bin = work.path() / "bin";
  std::filesystem::create_directories(work.path() / "share" / "velmora" / "data");
  std::filesystem::create_directories(bin);
  // Run from the executable's folder: its data/ is listed once.
  const auto places = DataFolderPlaces(bin, bin, "/elsewhere");
  const std::vector<std::filesystem::path> expected{bin / "data", work.path() / "share" / "velmora" / "data",
                                                    "/elsewhere"};
  EXPECT_EQ(places, expected);
  std::string looked;
  // bin/data was never created, so the first place that is a folder is the share one.
  EXPECT_EQ(FindDataFolder(places, true, looked), work.path() / "share" / "velmora" / "data");
  // When nothing is found the result is empty, and looked lists each place tried plus
  // $VELMORA_DATA marked as not set.
  EXPECT_TRUE(FindDataFolder({bin / "data"}, false, looked).empty());
  EXPECT_EQ(looked, (bin / "data").string() + ", $VELMORA_DATA (not set)");
}

}  // namespace
