/*
 * Turns a PCX file into an XRGB Picture: DecodePcx reads the fixed header with ReadPcxHeader,
 * checks the encoding, the size and the limits, then has DecodePcxPlanes expand the run-length
 * data with DecodePcxRuns into one zeroed buffer. Each decoded row holds its planes one after
 * another. A one-plane row is looked up in the palette kept in the file's last bytes. A
 * three-plane row packs its planes into bits 0-7, 8-15 and 16-23 in turn. Only fields at fixed
 * offsets are read, so any file of kPcxHeaderSize bytes gives a header.
 */
#include "image/pcx_decoder.h"

#include <algorithm>
#include <cstring>

#include "base/little_endian.h"

bool ReadPcxHeader(const uint8_t* d, size_t size, PcxHeader& out) {
  if (!d || size < kPcxHeaderSize) return false;
  out.encoding = d[2];
  out.bits_per_plane = d[3];
  out.xmin = ReadLe16(d + 4);
  out.ymin = ReadLe16(d + 6);
  out.xmax = ReadLe16(d + 8);
  out.ymax = ReadLe16(d + 10);
  out.planes = d[65];
  out.bytes_per_line = ReadLe16(d + 66);
  return true;
}

// A byte above 192 is a count (c - 192) followed by the value to repeat, and any other byte is one
// literal pixel; for example C5 41 writes five 0x41. A run is cut to the room left, and a count
// byte with no value after it ends the decoding; the return value is the number of bytes written.
size_t DecodePcxRuns(const uint8_t* data, size_t size, size_t offset, uint8_t* out, size_t count) {
  size_t written = 0, i = offset;
  while (written < count && i < size) {
    uint8_t c = data[i++];
    if (c > 192) {
      if (i >= size) break;
      uint8_t v = data[i++];
      size_t run = c - 192u;
      if (run > count - written) run = count - written;
      std::memset(out + written, v, run);
      written += run;
    } else {
      out[written++] = c;
    }
  }
  return written;
}

bool DecodePcxPlanes(const uint8_t* data, size_t size, const PcxHeader& header, int width, int height, PcxPlanes& out) {
  if (width <= 0 || height <= 0 || header.planes == 0) return false;
  // A row is at least `width` bytes long, so indexing x < width within a plane never leaves the
  // row even when bytes_per_line is smaller.
  out.row_bytes = header.bytes_per_line > width ? header.bytes_per_line : size_t(width);
  out.planes = header.planes;
  const uint64_t count = uint64_t(out.row_bytes) * out.planes * uint64_t(height);
  if (count > kMaxPcxDecodeBytes) return false;
  // The buffer starts at zero and the count from DecodePcxRuns is not checked, so short data
  // leaves the rest of the picture black rather than failing.
  out.bytes.assign(size_t(count), 0);
  DecodePcxRuns(data, size, kPcxHeaderSize, out.bytes.data(), out.bytes.size());
  return true;
}

DecodeResult DecodePcx(const uint8_t* data, size_t size, PcxHeader& h, Picture& out, const DecodeLimits& limits) {
  // Three-plane pictures have no palette; the header must be there before anything
  // is trusted.
  if (!ReadPcxHeader(data, size, h) || (h.planes == 1 && size < kPcxHeaderSize + kPcxPaletteSize))
    return DecodeResult{DecodeError::kTruncated};
  if (h.encoding != 1 || h.bits_per_plane != 8) return DecodeResult{DecodeError::kUnsupported};
  // The bounds are inclusive, so xmin 0 and xmax 319 give a width of 320.
  const int width = h.xmax - h.xmin + 1, height = h.ymax - h.ymin + 1;
  if (width <= 0 || height <= 0) return DecodeResult{DecodeError::kCorrupt};
  const int planes = h.planes == 1 || h.planes == 3 ? h.planes : 0;
  // The check below weighs the decoded size against the data actually present: for example, 100
  // bytes past the header allow at most 100 * kMaxPcxBytesPerFileByte decoded bytes.
  const uint64_t row_bytes = h.bytes_per_line > width ? h.bytes_per_line : uint64_t(width);
  // A plane count the decoder does not know gives a black picture, held to the
  // same proportion to the file as one plane: a few bytes never make a large one.
  if (uint64_t(width) * uint64_t(height) > limits.max_pixels ||
      row_bytes * std::max(planes, 1) * height > (size - kPcxHeaderSize) * kMaxPcxBytesPerFileByte)
    return DecodeResult{DecodeError::kTooLarge};

  Picture pic;
  pic.width = width;
  pic.height = height;
  // The pixels start at zero, so an unknown plane count (planes 0) returns this black picture.
  pic.pixels.assign(size_t(width) * height, 0);
  if (planes) {
    PcxPlanes decoded;
    if (!DecodePcxPlanes(data, size, h, width, height, decoded)) return DecodeResult{DecodeError::kTooLarge};
    // The size check at the top guarantees this much data only for one plane; for three planes the
    // pointer is never read.
    const uint8_t* palette = data + size - kPcxPaletteSize;
    const size_t rb = decoded.row_bytes;
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = decoded.bytes.data() + size_t(y) * planes * rb;
      uint32_t* to = pic.pixels.data() + size_t(y) * width;
      if (planes == 1) {
        for (int x = 0; x < width; ++x) {
          const uint8_t* e = palette + 3 * row[x];
          to[x] = e[0] + 256u * e[1] + 65536u * e[2];
        }
      } else {
        for (int x = 0; x < width; ++x) to[x] = row[x] + 256u * row[rb + x] + 65536u * row[2 * rb + x];
      }
    }
  }
  // `out` is replaced only on success, so a failed decode leaves the caller's picture as it was.
  out = std::move(pic);
  return {};
}
