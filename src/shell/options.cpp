/*
 * Turns the words after the program's name into one Options struct and finds the data folder.
 * ParseOptions walks the words in order: each one is looked up in the kOptions table, whose rule
 * validates the value and writes its fields, and any word not in the table is taken as a
 * display-mode number. The first problem stops the walk. Checks on how options combine come after
 * all words are read, and then the --default-mode fallback. UsageText joins the fixed help text
 * with the player's key table. DataFolderPlaces and FindDataFolder build the ordered list of
 * candidate folders and pick the first that exists.
 */
#include "shell/options.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <sstream>

#include "host/picture_geometry.h"
#include "shell/player_keys.h"

namespace fs = std::filesystem;

namespace {

// Reads a positive whole number no greater than max. A leading '-' is refused before strtoul, and
// anything left after the digits fails through *end. Zero is refused too, so callers that allow 0
// must test for it first. Example with max 100: "25" gives 25, while "0", "12a" and "101" all
// fail.
bool ParseCount(const std::string& text, unsigned long max, unsigned long& out) {
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 10);
  if (*end || v == 0 || v > max) return false;
  out = v;
  return true;
}

// A display-mode word: a whole number, as typed, that fits the largest mode.
bool IsModeWord(const std::string& word) {
  // At most five digits keeps stoul in range, so only the 65535 bound decides. "65535" passes and
  // "65536" fails.
  if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoul(word) <= 65535;
}

// Printed by UsageText before the key table and kUsageOptions.
constexpr const char* kUsageHead =
    "Usage: velmora [OPTION]... [WIDTH HEIGHT BITS]\n"
    "Plays the Velmora demo full screen: 106 seconds, ending by itself.\n"
    "Three words choose the display mode (default 320 200 32; 16, 24 and 32 bits).\n"
    "The whole demo shows from 640 480 32 up: at 320 x 200 the power-on screen,\n"
    "the slide and the captions are cut at the screen's edge (the demo was drawn\n"
    "for 640 x 480); ./play.sh, the desktop entry and the web page play 640 480 32.\n";

// The keys' table comes between the head and the options.
constexpr const char* kUsageOptions =
    "\n"
    "  --window        show the demo in a window (whole multiples of the picture)\n"
    "  --aspect crt|square\n"
    "                  crt (default): modes up to 1600 pixels wide have the 4:3\n"
    "                  shape of a monitor of their time (320 x 200 pixels are 1.2\n"
    "                  times taller than wide); square: every pixel square\n"
    "  --scale fit|integer\n"
    "                  fit (default): the largest picture that fits; integer:\n"
    "                  whole multiples per axis, the shape closest to the aspect\n"
    "  --filter nearest|sharp|linear\n"
    "                  how the picture is scaled: sharp (default with fit) is\n"
    "                  nearest to the largest whole multiple, then linear to the\n"
    "                  final size; nearest is the default with integer\n"
    "  --look plain|crt\n"
    "                  plain (default): the pixels as they are; crt: each row drawn\n"
    "                  as a beam whose height follows its brightness, dark lines\n"
    "                  between, an aperture grille across, at the screen's (or the\n"
    "                  recording's) resolution; needs 3 screen rows per picture row,\n"
    "                  else the picture stays plain and one line says so\n"
    "  --renderer auto|gpu|cpu\n"
    "                  scale on the GPU (an accelerated renderer) or the CPU;\n"
    "                  auto (default) uses a real GPU, not a software OpenGL\n"
    "  --no-vsync      do not wait for the screen's refresh on the GPU\n"
    "  --fps N         virtual clock: N frames per second of demo time, as fast as\n"
    "                  the machine allows (deterministic runs and captures)\n"
    "  --pacing display|tick\n"
    "                  display (default): one new frame per refresh of the screen,\n"
    "                  each at its own time (the frames of --fps at the screen's\n"
    "                  rate, every second refresh above 100 Hz), the picture kept\n"
    "                  in step with the music; tick: a frame whenever the system\n"
    "                  tick moves, as the original loop does\n"
    "  --refresh HZ    the screen's refresh rate for the pacing, such as 60 or 59.94\n"
    "                  (default: what the system says, else 60)\n"
    "  --av-offset MS  the sound later than the picture by MS (negative: earlier)\n"
    "  --pacing-report print at the end the frames shown and skipped, the times\n"
    "                  between presents and how far sound and picture drifted\n"
    "  --tick MS       system tick of the tick pacing in milliseconds (default 10;\n"
    "                  implies --pacing tick)\n"
    "  --shot MS:FILE  save the first frame at or after demo time MS as a PNG\n"
    "                  (repeatable)\n"
    "  --start MS      begin at demo time MS (0 to 106000): the way there is run\n"
    "                  unseen, as fast as the machine allows, frame-exact with --fps\n"
    "  --end MS        end the demo at demo time MS\n"
    "  --loop          play the demo (or the --start to --end span) again and again\n"
    "                  until Escape\n"
    "  --display N|list\n"
    "                  play on screen N (1 is the first): full screen there, or the\n"
    "                  window centred on it; list prints the screens and ends\n"
    "  --no-osd        no timeline bar (time, length and part along the bottom,\n"
    "                  shown after a move, a step or a pause and while paused)\n"
    "  --record FILE   record the demo to a video file (.mkv, .mp4, .webm) with\n"
    "                  its sound, on the virtual clock (60 fps unless --fps), with\n"
    "                  no display or sound device needed; .mkv and .mp4 carry\n"
    "                  chapters at the five parts, printed as \"0:00 power-on\" lines\n"
    "                  for a video site; --look crt records the look\n"
    "  --record-size WxH\n"
    "                  the video's size, 'native' for the mode's size, or '4k' for\n"
    "                  2160 lines at the mode's shape (2880 x 2160 at 4:3); by default\n"
    "                  modes under 1080 lines are scaled to 1080 lines at 4:3\n"
    "                  (square pixels above 1600 wide), larger ones keep their size\n"
    "  --lossless      record every frame exactly (FFV1 and FLAC in .mkv; the\n"
    "                  mode's size unless --record-size; never the look)\n"
    "  --log           write the log channels to \"log/velmora <module>.log\"\n"
    "  --mute          play without sound (without a sound device the demo plays\n"
    "                  silently anyway, and says so)\n"
    "  --volume N      the volume heard at the start, 0 to 100 % (default 100;\n"
    "                  + and - change it, M mutes; never in a recording)\n"
    "  --default-mode WIDTHxHEIGHTxBITS\n"
    "                  the mode played when no three words give one (the\n"
    "                  launchers give 640x480x32)\n"
    "  --audio-report  print at the end how the audio callback kept up\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "\n"
    "Data comes from the first data folder found: ./data, beside the executable,\n"
    "../share/velmora/data from the executable, or $VELMORA_DATA.\n"
    "See velmora(6) for the keys, the environment and the exit statuses.\n";

// What one option does with its value (empty for an option that takes none):
// empty when it is taken, else the problem.
using OptionRule = std::string (*)(Options&, const std::string& value, bool in_web_page);

// One row of the option table. name must match a word exactly. takes_value makes ParseOptions
// consume the next word as the value.
struct OptionEntry {
  const char* name;
  bool takes_value;
  OptionRule apply;
};

// Only checks the value. Callers write their field first, so a bad value leaves a fallback in it,
// but the returned problem ends the parse.
std::string Choice(const std::string& value, std::initializer_list<const char*> allowed, const char* problem) {
  for (const char* a : allowed)
    if (value == a) return {};
  return problem;
}

// The max bound keeps the narrowing to unsigned lossless. out is left untouched on failure.
std::string SetCount(const std::string& value, unsigned long max, unsigned& out, const std::string& problem) {
  unsigned long v;
  if (!ParseCount(value, max, v)) return problem;
  out = unsigned(v);
  return {};
}

// IsDemoTime allows only up to six digits and at most 106000, so stol cannot throw here.
std::string SetDemoTime(const std::string& value, long& out, const char* name) {
  if (!IsDemoTime(value)) return std::string(name) + " needs a demo time from 0 to 106000 ms";
  out = std::stol(value);
  return {};
}

// Strips one '-' and parses the rest as a count from 1 to 1000. ParseCount refuses zero, so "0"
// and "-0" are let through explicitly with v still 0. Example: "-250" gives -250, and "--5" fails
// because ParseCount refuses the second '-'.
std::string SetAvOffset(Options& o, const std::string& value, bool) {
  const bool negative = !value.empty() && value[0] == '-';
  unsigned long v = 0;
  if (!ParseCount(negative ? value.substr(1) : value, 1000, v) && value != "0" && value != "-0")
    return "--av-offset needs milliseconds from -1000 to 1000";
  o.av_offset_ms = negative ? -int(v) : int(v);
  return {};
}

// A --record given as the last word arrives here with an empty value and gets the file-name
// problem.
std::string SetRecord(Options& o, const std::string& value, bool in_web_page) {
  if (in_web_page) return "--record is not available in a web page";
#ifdef _WIN32
  // On Windows the rule returns here, so the lines below are never reached in that build.
  return "--record is not available in the Windows build (the recorder needs FFmpeg's libraries)";
#endif
  if (value.empty()) return "--record needs a file name";
  // Made absolute against the working directory at parse time, so a later change of directory does
  // not move the file.
  o.record.path = fs::absolute(value).string();
  return {};
}

std::string SetRecordSize(Options& o, const std::string& value, bool) {
  // ParseRecordSize fills native and size. The error text is built from the largest accepted size,
  // so it follows that constant.
  if (recorder::ParseRecordSize(value, o.record.native, o.record.size)) return {};
  return "--record-size needs WIDTHxHEIGHT (2x2 to " + std::to_string(recorder::kLargestRecordSize.width) + "x" +
         std::to_string(recorder::kLargestRecordSize.height) + "), native or 4k";
}

// WIDTHxHEIGHTxBITS, kept as the three words the driver reads.
std::string SetDefaultMode(Options& o, const std::string& value, bool) {
  // Each lowercase 'x' becomes a space, so "640x480x32" is stored as "640 480 32", the same form
  // the mode words take in command_line.
  std::string words = value;
  std::replace(words.begin(), words.end(), 'x', ' ');
  std::istringstream in(words);
  std::string w, h, b;
  // Exactly two separators means three parts. "640x480" has one and "640xx480x32" has three, so
  // both fail. "x640x480" passes the count, but reading b fails.
  if (std::count(words.begin(), words.end(), ' ') != 2 || !(in >> w >> h >> b) || !IsModeWord(w) || !IsModeWord(h) ||
      !IsModeWord(b))
    return "--default-mode needs WIDTHxHEIGHTxBITS, such as 640x480x32";
  o.default_mode = words;
  return {};
}

// ParseShotRequest splits MS:FILE. Each --shot appends, so shots keep their command-line order.
std::string AddShot(Options& o, const std::string& value, bool) {
  ShotRequest shot;
  if (!ParseShotRequest(value, shot)) return "--shot needs MS:FILE";
  shot.path = fs::absolute(shot.path).string();
  o.shots.push_back(shot);
  return {};
}

// clang-format off
constexpr OptionEntry kOptions[] = {
    {"--help", false, [](Options& o, const std::string&, bool) { o.help = true; return std::string(); }},
    {"--version", false, [](Options& o, const std::string&, bool) { o.version = true; return std::string(); }},
    {"--window", false, [](Options& o, const std::string&, bool) { o.windowed = true; return std::string(); }},
    {"--log", false, [](Options& o, const std::string&, bool in_web_page) {
       // Refused in a web page before the field is set.
       if (in_web_page) return std::string("--log is not available in a web page (it writes files)");
       o.log_files = true;
       return std::string();
     }},
    {"--aspect", true, [](Options& o, const std::string& v, bool) {
       // Any value other than "crt" writes kSquare. Choice then rejects anything that is not
       // "square".
       o.aspect = v == "crt" ? host::Aspect::kCrt : host::Aspect::kSquare;
       return Choice(v, {"crt", "square"}, "--aspect needs crt or square");
     }},
    {"--scale", true, [](Options& o, const std::string& v, bool) {
       o.scale = v == "fit" ? host::Scale::kFit : host::Scale::kInteger;
       return Choice(v, {"fit", "integer"}, "--scale needs fit or integer");
     }},
    {"--filter", true, [](Options& o, const std::string& v, bool) {
       o.filter = v;
       return Choice(v, {"nearest", "sharp", "linear"}, "--filter needs nearest, sharp or linear");
     }},
    {"--look", true, [](Options& o, const std::string& v, bool in_web_page) {
       // The screen and the recording share the setting, and the last --look given wins.
       o.crt_look = o.record.crt_look = v == "crt";
       // The web-page refusal comes before the value check, so it is the problem reported for
       // "crt".
       if (o.crt_look && in_web_page) return std::string("--look crt is not available in a web page (the page scales the picture)");
       return Choice(v, {"plain", "crt"}, "--look needs plain or crt");
     }},
    {"--renderer", true, [](Options& o, const std::string& v, bool) {
       o.renderer = v;
       return Choice(v, {"auto", "gpu", "cpu"}, "--renderer needs auto, gpu or cpu");
     }},
    {"--no-vsync", false, [](Options& o, const std::string&, bool) { o.vsync = false; return std::string(); }},
    {"--mute", false, [](Options& o, const std::string&, bool) { o.mute = true; return std::string(); }},
    {"--volume", true, [](Options& o, const std::string& v, bool) {
       unsigned percent = 0;  // a count is never 0, a volume may be
       // "0" skips SetCount, which would refuse it. On any other failure percent stays 0 and the
       // problem ends the parse.
       const std::string problem = v == "0" ? std::string() : SetCount(v, 100, percent, "--volume needs a volume from 0 to 100");
       o.volume = int(percent);
       return problem;
     }},
    {"--default-mode", true, SetDefaultMode},
    {"--audio-report", false, [](Options& o, const std::string&, bool) { o.audio_report = true; return std::string(); }},
    {"--fps", true, [](Options& o, const std::string& v, bool) {
       // The recording's frame rate mirrors --fps, so captures run on the same virtual clock.
       const std::string problem = SetCount(v, 100000, o.fps, "--fps needs a whole number of frames a second from 1 to 100000");
       o.record.fps = int(o.fps);
       return problem;
     }},
    {"--tick", true, [](Options& o, const std::string& v, bool) {
       o.tick_pacing = true;  // a system tick is the tick loop's
       // Allows 1 to 1000 ms. tick_pacing is set even if the value fails.
       return SetCount(v, 1000, o.tick_ms, "--tick needs a positive whole number");
     }},
    {"--pacing", true, [](Options& o, const std::string& v, bool) {
       // Words are read in order, so "--tick 5 --pacing display" ends with tick pacing off, while
       // "--pacing display --tick 5" leaves it on.
       o.tick_pacing = v == "tick";
       return Choice(v, {"display", "tick"}, "--pacing needs display or tick");
     }},
    {"--refresh", true, [](Options& o, const std::string& v, bool) {
       // A decimal rate as screens report theirs (59.94).
       const bool decimal = !v.empty() && v.find_first_not_of("0123456789.") == std::string::npos &&
                            std::count(v.begin(), v.end(), '.') <= 1 && v.front() != '.' && v.back() != '.';
       // strtod only sees digits with at most one inner dot. Anything else becomes 0, which the
       // range check below rejects. "59.94" passes, while "1e3" and ".5" fail.
       o.refresh_hz = decimal ? std::strtod(v.c_str(), nullptr) : 0;
       if (o.refresh_hz >= 1 && o.refresh_hz <= 1000) return std::string();
       return std::string("--refresh needs a rate in Hz from 1 to 1000, such as 60 or 59.94");
     }},
    {"--av-offset", true, SetAvOffset},
    {"--pacing-report", false, [](Options& o, const std::string&, bool) { o.pacing_report = true; return std::string(); }},
    {"--start", true, [](Options& o, const std::string& v, bool) { return SetDemoTime(v, o.start_ms, "--start"); }},
    {"--end", true, [](Options& o, const std::string& v, bool) { return SetDemoTime(v, o.end_ms, "--end"); }},
    {"--record", true, SetRecord},
    {"--record-size", true, SetRecordSize},
    {"--loop", false, [](Options& o, const std::string&, bool) { o.loop = true; return std::string(); }},
    {"--no-osd", false, [](Options& o, const std::string&, bool) { o.osd = false; return std::string(); }},
    {"--display", true, [](Options& o, const std::string& v, bool) {
       // "list" returns before any number is read, leaving display unchanged.
       o.display_list = v == "list";
       unsigned n = 0;
       if (o.display_list) return std::string();
       // Screens are numbered from 1, and 64 is the highest accepted.
       const std::string problem = SetCount(v, 64, n, "--display needs a screen number from 1, or list");
       o.display = int(n);
       return problem;
     }},
    {"--lossless", false, [](Options& o, const std::string&, bool) { o.record.lossless = true; return std::string(); }},
    {"--shot", true, AddShot},
};
// clang-format on

const OptionEntry* FindOption(const std::string& name) {
  // A linear search for an exact name: there are no prefixes and no --name=value forms. "--fps=30"
  // is not found and goes on to AddModeWord.
  for (const OptionEntry& entry : kOptions)
    if (name == entry.name) return &entry;
  return nullptr;
}

// A word that is not an option: one of the mode's numbers.
std::string AddModeWord(Options& o, const std::string& word) {
  // A '-' word is an unknown option unless a mode number follows the dash. "-5" falls through to
  // the next check and fails there as "not a display mode number".
  if (word.size() > 1 && word[0] == '-' && !IsModeWord(word.substr(1))) return "unknown option " + word;
  if (!IsModeWord(word)) return "not a display mode number: '" + word + "'";
  // The mode words are joined with single spaces. Their count is kept but not capped here.
  if (!o.command_line.empty()) o.command_line += ' ';
  o.command_line += word;
  ++o.mode_words;
  return {};
}

// What the options ask together that none asks alone.
std::string CheckTogether(const Options& o) {
  // -1 means not given, so the order check only applies when both times are set.
  if (o.start_ms >= 0 && o.end_ms >= 0 && o.end_ms < o.start_ms) return "--end comes before --start";
  // Any of these recording fields set without a path means --lossless or --record-size was given
  // alone.
  if (o.record.path.empty() && (o.record.lossless || o.record.native || o.record.size.width || o.record.size.height))
    return "--lossless and --record-size go with --record";
  if (o.loop && !o.record.path.empty()) return "--loop does not go with --record (a recording ends)";
  return {};
}

// What the options ask that others leave nothing to do for.
std::vector<std::string> UnusedTogether(const Options& o, bool av_offset_given) {
  // These are notices, not problems: ParseOptions still succeeds and stores them in o.unused.
  std::vector<std::string> unused;
  const bool recording = !o.record.path.empty();
  if (o.crt_look && o.record.lossless)
    unused.push_back("--look crt is not drawn into a --lossless recording (it keeps the demo's own frames)");
  if (av_offset_given && recording)
    unused.push_back("--av-offset does nothing in a recording (its sound and picture are in step by themselves)");
  if (o.display_list && recording) unused.push_back("--display list lists the screens and ends: nothing is recorded");
  return unused;
}

}  // namespace

// Built once on first call. The static string keeps the returned pointer valid for the rest of the
// program.
const char* UsageText() {
  // The key lines are indented by two spaces to line up with the option lines.
  static const std::string text = std::string(kUsageHead) + "\nKeys (the letters, digits and moves while no console\n" +
                                  "is open; the mouse on the picture):\n" + PlayerKeyLines(2) + kUsageOptions;
  return text.c_str();
}

bool ParseOptions(const std::vector<std::string>& words, bool in_web_page, Options& o, std::string& problem) {
  // problem doubles as the loop's stop condition, so it starts empty.
  problem.clear();
  for (size_t i = 0; i < words.size() && problem.empty(); ++i) {
    const OptionEntry* option = FindOption(words[i]);
    if (!option) {
      // A word that is not an option must be a mode number, otherwise its problem ends the loop.
      problem = AddModeWord(o, words[i]);
      continue;
    }
    // The next word is taken whatever it looks like. An option that needs a value but comes last
    // gets an empty one, and its rule reports that.
    const std::string value = option->takes_value && i + 1 < words.size() ? words[++i] : std::string();
    problem = option->apply(o, value, in_web_page);
    // What comes after --help or --version is not read.
    if (o.help || o.version) return problem.empty();
  }
  // Combined checks run only after every word is read and none failed.
  if (problem.empty()) problem = CheckTogether(o);
  if (problem.empty())
    o.unused = UnusedTogether(o, std::find(words.begin(), words.end(), "--av-offset") != words.end());
  // The default mode applies only when the command line gave no mode words.
  if (problem.empty() && o.mode_words == 0 && !o.default_mode.empty()) {
    o.command_line = o.default_mode;
    // SetDefaultMode accepted exactly three words, so the count is three.
    o.mode_words = 3;
  }
  // Also true after --help or --version, which return above without the combined checks.
  return problem.empty();
}

// The six-digit limit keeps stol in range. "106000" passes, while "106001" and "-1" fail.
bool IsDemoTime(const std::string& word) {
  if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stol(word) <= 106000;
}

std::vector<fs::path> DataFolderPlaces(const fs::path& working, const fs::path& executable_directory,
                                       const char* variable) {
  // The working directory's data comes first, so a local folder overrides an installed one.
  std::vector<fs::path> places{working / "data"};
  if (!executable_directory.empty()) {
    places.push_back(executable_directory / "data");
    // lexically_normal folds the "..": an executable in /usr/bin gives /usr/share/velmora/data.
    places.push_back((executable_directory / ".." / "share" / "velmora" / "data").lexically_normal());
  }
  // An empty variable adds nothing, the same as an unset one.
  if (variable && *variable) places.push_back(variable);
  // The working directory may be the executable's.
  std::vector<fs::path> unique;
  // Keeps the first occurrence of each path, so the search order is preserved.
  for (const fs::path& p : places)
    if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
  return unique;
}

fs::path FindDataFolder(const std::vector<fs::path>& places, bool variable_set, std::string& looked) {
  std::error_code ec;
  // The error_code form keeps an unreadable place from throwing: it simply counts as not a folder.
  for (const fs::path& p : places)
    if (fs::is_directory(p, ec)) return fs::absolute(p);
  // looked is filled only when no place is a folder, as one comma-separated line.
  looked.clear();
  for (const fs::path& p : places) looked += (looked.empty() ? "" : ", ") + p.string();
  // Tells the reader that the variable was not set, rather than leaving it out silently.
  if (!variable_set) looked += ", $VELMORA_DATA (not set)";
  return {};
}
