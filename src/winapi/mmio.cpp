/*
 * Serves RIFF files held whole in memory through the Windows multimedia-file calls: opening copies
 * a file or a byte range into an MmioFile, and every later call moves or reads its single
 * position. mmioDescend walks chunk headers from that position, kept inside a parent chunk's data
 * when one is given, and mmioAscend moves past a chunk and its pad byte. mmioRead and mmioSeek
 * work on the same position, and the info calls expose the whole vector as the buffer and take the
 * caller's pchNext back as the position.
 */
#include "winapi/mmio.h"

#include <cstring>
#include <vector>

#include "base/little_endian.h"
#include "image/file_bytes.h"

struct MmioFile {
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

namespace {

// RIFF and LIST chunks begin their data with a 4-byte form type, ahead of their subchunks.
constexpr FOURCC kRiff = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC kList = mmioFOURCC('L', 'I', 'S', 'T');

// Reads the chunk header at the position; false when it, or the chunk's data,
// does not fit before `end`.
bool ChunkAt(const MmioFile& f, size_t at, size_t end, MMCKINFO& out) {
  // Testing `at > end` before subtracting keeps the unsigned difference from wrapping; for
  // example, end 20 and at 14 leave 6 bytes, too few for the 8-byte header.
  if (at > end || end - at < 8) return false;
  out.ckid = ReadLe32(&f.bytes[at]);
  out.cksize = ReadLe32(&f.bytes[at + 4]);
  out.dwDataOffset = DWORD(at + 8);
  out.fccType = 0;
  out.dwFlags = 0;
  // Comparing in 64 bits means a size near 0xFFFFFFFF is rejected rather than wrapping.
  if (uint64_t(out.cksize) > end - (at + 8)) return false;
  if (out.ckid == kRiff || out.ckid == kList) {
    if (out.cksize < 4) return false;
    out.fccType = ReadLe32(&f.bytes[at + 8]);
  }
  return true;
}

}  // namespace

HMMIO mmioOpenA(const char* fileName, MMIOINFO*, DWORD) {
  std::vector<uint8_t> bytes;
  // A wave file of a demo is seconds long; anything near the limit is not one.
  if (!ReadFileBytes(fileName, bytes, kLargestDataFile)) return nullptr;
  auto* f = new MmioFile();
  f->bytes.swap(bytes);
  return f;
}

HMMIO mmioOpenBytes(const uint8_t* data, size_t size) {
  // Files over 4 GiB are refused, because chunk offsets are stored as a DWORD.
  if (size > 0xFFFFFFFFu) return nullptr;
  auto* f = new MmioFile();
  // An empty range leaves the vector empty without reading `data`.
  if (size) f->bytes.assign(data, data + size);
  return f;
}

UINT mmioClose(HMMIO file, UINT) {
  delete file;
  return MMSYSERR_NOERROR;
}

UINT mmioDescend(HMMIO f, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags) {
  if (!f || !chunk) return MMIOERR_CHUNKNOTFOUND;
  size_t end = f->bytes.size();
  // A parent clips the search to its data. For example, dwDataOffset 12 with cksize 100 ends it at
  // 112 when the file is longer.
  if (parent) {
    uint64_t parent_end = uint64_t(parent->dwDataOffset) + parent->cksize;
    if (parent_end < end) end = size_t(parent_end);
  }
  // MMIO_FINDRIFF wants a RIFF chunk of the given form type, and MMIO_FINDCHUNK wants the given
  // id. With neither flag, the next chunk matches.
  const FOURCC want_id = (flags & MMIO_FINDRIFF) ? kRiff : chunk->ckid;
  const FOURCC want_type = chunk->fccType;
  size_t at = f->position;
  for (;;) {
    MMCKINFO found;
    if (!ChunkAt(*f, at, end, found)) return MMIOERR_CHUNKNOTFOUND;
    bool match = !(flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF)) ||
                 (found.ckid == want_id && (!(flags & MMIO_FINDRIFF) || found.fccType == want_type));
    if (match) {
      *chunk = found;
      // After RIFF or LIST, the position skips the form type, so the next descend reads the first
      // subchunk.
      f->position = found.dwDataOffset + ((found.ckid == kRiff || found.ckid == kList) ? 4 : 0);
      return MMSYSERR_NOERROR;
    }
    // Odd sizes have a pad byte; for example, size 5 at data offset 20 puts the next header at 26.
    // Each step moves at least 8 bytes, so the loop ends.
    at = found.dwDataOffset + size_t(found.cksize) + (found.cksize & 1);
  }
}

UINT mmioAscend(HMMIO f, MMCKINFO* chunk, UINT) {
  if (!f || !chunk) return MMIOERR_CANNOTSEEK;
  // Ascend skips the data and its pad byte, but never past the file's end.
  uint64_t end = uint64_t(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1);
  if (end > f->bytes.size()) end = f->bytes.size();
  f->position = size_t(end);
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO f, char* buffer, LONG count) {
  if (!f || count < 0 || (!buffer && count > 0)) return -1;
  // The position never exceeds the size, so the read is clamped to what remains and can return 0
  // at the end.
  size_t n = f->bytes.size() - f->position;
  if (size_t(count) < n) n = size_t(count);
  if (n) std::memcpy(buffer, &f->bytes[f->position], n);
  f->position += n;
  return LONG(n);
}

LONG mmioSeek(HMMIO f, LONG offset, int origin) {
  // Only absolute seeks are allowed, and an offset equal to the size places the position at the
  // end.
  if (!f || origin != SEEK_SET_MMIO || offset < 0 || size_t(offset) > f->bytes.size()) return -1;
  f->position = size_t(offset);
  return offset;
}

// The whole file is the I/O buffer: reading through it needs no refill, and an
// advance at its end leaves it empty, which the caller reads as the file's end.
UINT mmioGetInfo(HMMIO f, MMIOINFO* info, UINT) {
  if (!f || !info) return MMIOERR_CANNOTREAD;
  std::memset(info, 0, sizeof *info);
  char* base = reinterpret_cast<char*>(f->bytes.data());
  info->pchBuffer = base;
  info->pchNext = base + f->position;
  info->pchEndRead = base + f->bytes.size();
  info->pchEndWrite = info->pchEndRead;
  info->lDiskOffset = LONG(f->bytes.size());
  return MMSYSERR_NOERROR;
}

UINT mmioSetInfo(HMMIO f, const MMIOINFO* info, UINT) {
  // A pchNext outside the buffer is refused, so the position stays within the file.
  if (!f || !info || info->pchNext < info->pchBuffer || info->pchNext > info->pchEndRead) return MMIOERR_CANNOTREAD;
  f->position = size_t(info->pchNext - info->pchBuffer);
  return MMSYSERR_NOERROR;
}

UINT mmioAdvance(HMMIO f, MMIOINFO* info, UINT) {
  if (!f || !info) return MMIOERR_CANNOTREAD;
  if (mmioSetInfo(f, info, 0) != MMSYSERR_NOERROR) return MMIOERR_CANNOTREAD;
  return mmioGetInfo(f, info, 0);
}
