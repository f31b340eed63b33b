#include "graphics/mag.hpp"

#include <cstring>
#include <memory>
#include <new>

#include "graphics/dib_format.hpp"
#include "platform/files.hpp"
#include "platform/little_endian.hpp"
#include "platform/regular_file.hpp"
#include "resources/messages.hpp"

namespace rk {
namespace {

constexpr char kMagSignature[] = "MAKI02  ";
constexpr uint8_t kEndOfComment = 0x1A;
constexpr size_t kMagHeaderSize = 32;
// Zero bytes after the data, so streams that run a little past the file's
// end read zeros; beyond them the stream readers give zeros as well.
constexpr size_t kStreamPadding = 256;
// The flag row holds one byte per flag column.
constexpr int kMaxFlagColumns = 512;
// No MAG picture needs more (512 columns of 4 bytes by 65536 rows is 128 MiB),
// and a damaged header must not make us ask for gigabytes.
constexpr uint64_t kMaxDibBytes = uint64_t(1) << 28;

struct CopyPosition {
  int dx, dy;  // units to the left, rows up
};
constexpr CopyPosition kCopyPositions[16] = {
    {0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
    {2, 2}, {0, 4}, {1, 4}, {2, 4}, {0, 8}, {1, 8}, {2, 8}, {0, 16},
};


// One of the three streams: a position in the file block that may lie
// anywhere, even before its start; bytes outside the block read as 0.
struct StreamReader {
  const uint8_t* data;
  int64_t size;
  int64_t position;
  uint8_t next() {
    const uint8_t value = position >= 0 && position < size ? data[position] : 0;
    ++position;
    return value;
  }
};

struct MagLayout {
  bool colors256 = false;
  int colorCount = 0;
  int flagColumns = 0;  // F
  int width = 0;        // pixels
  int height = 0;
};

MagLayout layoutOf(const uint8_t (&header)[kMagHeaderSize]) {
  MagLayout m;
  m.colors256 = (header[3] & 0x80) != 0;
  m.colorCount = m.colors256 ? 256 : 16;
  // Flag columns are aligned on the source screen, so a left edge inside a
  // block still decodes the whole block.
  // The corners are signed 16-bit numbers.
  const int x0 = int16_t(readLe16(header + 4)), y0 = int16_t(readLe16(header + 6));
  const int x1 = int16_t(readLe16(header + 8)), y1 = int16_t(readLe16(header + 10));
  const int pixelsPerColumn = m.colors256 ? 4 : 8;
  m.flagColumns = x1 / pixelsPerColumn - x0 / pixelsPerColumn + 1;
  m.width = pixelsPerColumn * m.flagColumns;
  m.height = y1 - y0 + 1;
  return m;
}

// Produces the picture's rows into the DIB's rows, top row last in memory.
void decode(const MagLayout& m, StreamReader flagA, StreamReader flagB, StreamReader pixels,
            uint8_t* rows, size_t rowBytes) {
  ptrdiff_t sourceOffset[16];  // from a unit to the unit it copies, in the DIB's memory
  for (int k = 0; k < 16; ++k)
    sourceOffset[k] = -2 * ptrdiff_t(kCopyPositions[k].dx) +
                      ptrdiff_t(kCopyPositions[k].dy) * ptrdiff_t(rowBytes);

  uint8_t flagRow[kMaxFlagColumns] = {};
  uint8_t flagBits = flagA.next();
  uint8_t mask = 0x80;  // runs on across rows
  for (int r = 0; r < m.height; ++r) {
    uint8_t* out = rows + size_t(m.height - 1 - r) * rowBytes;
    for (int c = 0; c < m.flagColumns; ++c) {
      if (flagBits & mask) flagRow[c] ^= flagB.next();
      mask >>= 1;
      if (mask == 0) {
        mask = 0x80;
        flagBits = flagA.next();
      }
      for (int half = 0; half < 2; ++half) {
        const int nibble = half == 0 ? flagRow[c] >> 4 : flagRow[c] & 0x0F;
        const int unit = 2 * c + half;
        uint8_t* to = out + 2 * unit;
        if (nibble == 0) {
          to[0] = pixels.next();
          to[1] = pixels.next();
        } else if (unit >= kCopyPositions[nibble].dx && r >= kCopyPositions[nibble].dy) {
          std::memcpy(to, to + sourceOffset[nibble], 2);
        } else {
          // Nothing lies there: a copy from beyond the picture's top or left edge is black.
          to[0] = to[1] = 0;
        }
      }
    }
  }
}

}  // namespace

DibBlock AllocDIB(int width, int height, uint16_t bitsPerPixel) {
  if (width <= 0 || height <= 0) return {};
  const uint64_t rowBytes = (uint64_t(bitsPerPixel) * uint64_t(width) + 31) / 32 * 4;
  const uint64_t colorEntries = bitsPerPixel >= 24 ? 0 : uint64_t(1) << bitsPerPixel;
  const uint64_t imageSize = rowBytes * uint64_t(height);
  const uint64_t total = kDibInfoHeaderSize + 4 * colorEntries + imageSize;
  if (total > kMaxDibBytes) return {};

  DibBlock block;
  block.bytes.reset(new (std::nothrow) uint8_t[size_t(total)]());
  if (!block.bytes) return {};
  block.size = size_t(total);
  uint8_t* header = block.bytes.get();
  writeLe32(header, uint32_t(kDibInfoHeaderSize));
  writeLe32(header + 4, uint32_t(width));
  writeLe32(header + 8, uint32_t(height));
  writeLe16(header + 12, 1);
  writeLe16(header + 14, bitsPerPixel);
  writeLe32(header + 20, uint32_t(imageSize));
  return block;
}

int DIBRowBytes(std::span<const uint8_t> packedDib) {
  if (packedDib.size() < kDibInfoHeaderSize) return 0;
  const int64_t width = int32_t(readLe32(packedDib.data() + 4));
  const int64_t bitsPerPixel = readLe16(packedDib.data() + 14);
  return int((bitsPerPixel * width + 31) / 32 * 4);
}

DibBlock LoadMAG(Display& context, const char* name) {
  auto fail = [&](const char* text) {
    showMessage(context, text, kMbIconStop, name);
    return DibBlock{};
  };

  InputFile file;
  if (!name || !file.open(name, kPictureFileLimit)) return fail(kMsgMagNotOpen);
  const int64_t length = file.size();
  char signature[sizeof kMagSignature] = {};
  if (!file.read(signature, 8) || std::strcmp(signature, kMagSignature) != 0)
    return fail(kMsgMagUnsupported);

  // Machine code, user name and comment run up to the first 0x1A; a file
  // without one has no header to read.
  int64_t consumed = 8;
  uint8_t byte = 0;
  do {
    if (!file.read(&byte, 1)) return fail(kMsgMagNotRead);
    ++consumed;
  } while (byte != kEndOfComment);

  uint8_t header[kMagHeaderSize];
  if (!file.read(header, sizeof header)) return fail(kMsgMagNotRead);
  const MagLayout m = layoutOf(header);
  // A picture the flag row cannot hold, or one without pixels, is no MAG
  // picture this decoder can show.
  if (m.flagColumns > kMaxFlagColumns || m.width <= 0 || m.height <= 0)
    return fail(kMsgMagUnsupported);

  uint8_t palette[3 * 256];
  const int64_t paletteBytes = 3 * int64_t(m.colorCount);
  if (!file.read(palette, size_t(paletteBytes))) return fail(kMsgMagNotRead);
  const int64_t beforeData = int64_t(kMagHeaderSize) + paletteBytes;  // P
  const int64_t dataBytes = length - consumed - beforeData;          // R
  if (dataBytes <= 0) return fail(kMsgMagNotRead);

  const int64_t blockSize = dataBytes + int64_t(kStreamPadding);
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(blockSize)]());
  if (!data) return fail(kMsgMagNoFileBuffer);
  if (!file.read(data.get(), size_t(dataBytes))) return fail(kMsgMagNotRead);
  file.close();

  auto stream = [&](const uint8_t* offsetField) {
    return StreamReader{data.get(), blockSize, int64_t(readLe32(offsetField)) - beforeData};
  };

  DibBlock dib = AllocDIB(m.width, m.height, m.colors256 ? 8 : 4);
  if (!dib.bytes) return fail(kMsgMagNoDib);
  uint8_t* colorTable = dib.bytes.get() + kDibInfoHeaderSize;
  for (int i = 0; i < m.colorCount; ++i) {
    colorTable[4 * i] = palette[3 * i + 2];      // blue
    colorTable[4 * i + 1] = palette[3 * i];      // green
    colorTable[4 * i + 2] = palette[3 * i + 1];  // red
  }
  const size_t rowBytes = size_t(DIBRowBytes(dib.view()));
  decode(m, stream(header + 12), stream(header + 16), stream(header + 24),
         colorTable + 4 * m.colorCount, rowBytes);
  return dib;
}

int ShowMAG(Display& context, const char* name, int x, int y) {
  const DibBlock dib = LoadMAG(context, name);
  if (!dib.bytes) return 0;
  installDibColors(context, dib.view());
  DibPicture picture;
  if (context.displayAlive() && parseDrawableDib(dib.view(), picture))
    drawDib(DrawTarget::of(context.backDc), picture, x, y);
  return 1;
}

}  // namespace rk
