/*
 * Holds the recorder's fixed rules. It picks a container and codecs from the file extension, works
 * out the frame size from the mode's shape, and parses the size the user asked for. It also turns
 * elapsed milliseconds into audio frames and fits the demo's chapters to a recording: first
 * shifted to the recording's start, then, for video sites, merged until none is too short.
 */
#include "recorder/record_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "host/picture_geometry.h"

namespace recorder {
namespace {

constexpr RecordFormat kFormats[] = {
    {".mkv", "matroska", "libx264", "flac", false},
    {".mp4", "mp4", "libx264", "aac", false},
    {".webm", "webm", "libvpx-vp9", "libopus", false},
};
constexpr RecordFormat kLossless{".mkv", "matroska", "ffv1", "flac", true};

// Rounds up to an even number: 5 gives 6, and 6 stays 6.
int Even(int v) { return v + (v & 1); }

}  // namespace

const RecordFormat* RecordFormatFor(const std::string& path, bool lossless) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder name, so "a.b/file" has no extension; the
  // comparison ignores case, so ".MP4" matches.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // A lossless recording accepts only .mkv, which it writes with ffv1.
  if (lossless) return ext == kLossless.extension ? &kLossless : nullptr;
  for (const RecordFormat& f : kFormats)
    if (ext == f.extension) return &f;
  return nullptr;
}

const char* RecordExtensions() { return ".mkv, .mp4, .webm"; }

RecordSize RecordSizeAtLines(int w, int h, int lines) {
  // The shape the window shows it at by default: a 4:3 monitor of its time, or
  // square pixels for modes wider than any monitor of the time.
  const double shape = host::PictureShape(w, h, host::Aspect::kCrt);
  // A 4:3 shape at 1080 lines gives 1080 * 4 / 3 = 1440 columns, rounded and then made even.
  return {Even(int(lines * shape + 0.5)), lines};
}

RecordSize DefaultRecordSize(int w, int h) {
  // A mode of 1080 lines or more keeps its own size, made even; a smaller one is scaled to 1080
  // lines.
  if (h >= 1080) return {Even(w), Even(h)};
  return RecordSizeAtLines(w, h, 1080);
}

bool ParseRecordSize(const std::string& text, bool& native, RecordSize& size) {
  // "native" only sets the flag and leaves `size` untouched.
  native = text == "native";
  if (native) return true;
  if (text == "4k") {
    // The width is left at 0 for the caller to fill in.
    size = RecordSize{0, kLinesOf4k};
    return true;
  }
  const size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  const std::string a = text.substr(0, x), b = text.substr(x + 1);
  auto whole = [](const std::string& s) {
    // Each side must be 1 to 4 digits, so "10000x2" and "-2x3" both fail, and neither side can
    // overflow atoi.
    return s.size() <= 4 && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!whole(a) || !whole(b)) return false;
  size.width = std::atoi(a.c_str());
  size.height = std::atoi(b.c_str());
  return size.width >= 2 && size.height >= 2 && FitsLargestRecordSize(size);
}

bool FitsLargestRecordSize(RecordSize size) {
  return size.width <= kLargestRecordSize.width && size.height <= kLargestRecordSize.height;
}

// The result is rounded to the nearest frame: 1001 ms at 44100 Hz gives (44144100 + 500) / 1000 =
// 44144.
uint64_t AudioFramesDue(uint64_t elapsed_ms, int rate) { return (elapsed_ms * uint64_t(rate) + 500) / 1000; }

std::vector<Chapter> ChaptersFrom(const std::vector<Chapter>& demo_chapters, uint32_t first_ms) {
  std::vector<Chapter> chapters;
  for (const Chapter& c : demo_chapters) {
    if (c.end_ms <= first_ms) continue;
    // Chapters that end by first_ms are dropped, and the rest shift by first_ms: with first_ms
    // 5000, a 3000-8000 chapter becomes 0-3000.
    chapters.push_back({c.start_ms > first_ms ? c.start_ms - first_ms : 0, c.end_ms - first_ms, c.title});
  }
  // A recording from a part's start (--start at its first millisecond, a frame
  // before the part draws) would open with a sliver of the part before it.
  if (chapters.size() > 1 && chapters[0].end_ms < kShortestOpeningChapterMs) {
    // The sliver is dropped only when another chapter follows, and that chapter is stretched back
    // to start at 0.
    chapters.erase(chapters.begin());
    chapters[0].start_ms = 0;
  }
  return chapters;
}

std::vector<Chapter> VideoSiteChapters(std::vector<Chapter> chapters) {
  for (size_t i = 0; i < chapters.size() && chapters.size() > 1;) {
    if (chapters[i].end_ms - chapters[i].start_ms >= kShortestSiteChapterMs) {
      ++i;
      continue;
    }
    // Into the one after it, or the last into the one before.
    const size_t into = i + 1 < chapters.size() ? i + 1 : i - 1, first = std::min(i, into);
    // The merged chapter runs from the first one's start to the second one's end, with the titles
    // joined: a short A (0-2000) and B (2000-60000) become "A, B" (0-60000).
    chapters[first] = {chapters[first].start_ms, chapters[first + 1].end_ms,
                       chapters[first].title + ", " + chapters[first + 1].title};
    chapters.erase(chapters.begin() + long(first) + 1);
    // The index goes back to the merged chapter, so it is checked again and keeps merging until it
    // is long enough or is the only one left.
    i = first;
  }
  // Too few chapters after merging means none are kept.
  if (chapters.size() < kFewestSiteChapters) chapters.clear();
  return chapters;
}

}  // namespace recorder
