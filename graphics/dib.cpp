/*
 * Loads BMP files into memory and draws them. readDibFile keeps everything after the 14-byte file
 * header as a DibBlock. The drawing loaders then pass that block through parseDrawableDib. Every
 * failure shows a stop-icon message built from the given text with the file name appended, and
 * returns 0. LoadDIB installs the picture's colours before drawDib, so drawing into the back
 * buffer picks nearest colours from the picture's own table.
 */
#include "graphics/dib.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "graphics/dib_format.hpp"
#include "platform/files.hpp"
#include "platform/regular_file.hpp"
#include "resources/messages.hpp"

namespace rk {
namespace {

// 14 + 40 = 54 bytes: a file header plus an info header, before any colour table.
constexpr int64_t kSmallestDibFile = int64_t(kDibFileHeaderSize + kDibInfoHeaderSize);

void showLoaderMessage(Display& context, const char* text, const char* name) {
  // A null name appends nothing, so the message is the text alone.
  showMessage(context, std::string(text) + (name ? name : ""), kMbIconStop);
}

// Reads the file and checks that it can be drawn; the loaders that draw
// refuse what they cannot draw safely with their second message.
int readDrawableDib(Display& context, const char* name, const char* openMessage,
                    const char* badMessage, DibBlock& block, DibPicture& picture) {
  if (!readDibFile(context, name, openMessage, badMessage, block)) return 0;
  if (!parseDrawableDib(block.view(), picture)) {
    showLoaderMessage(context, badMessage, name);
    return 0;
  }
  return 1;
}

}  // namespace

int readDibFile(Display& context, const char* name, const char* openMessage,
                const char* badMessage, DibBlock& block) {
  InputFile file;
  if (!name || !file.open(name, kPictureFileLimit)) {
    showLoaderMessage(context, openMessage, name);
    return 0;
  }
  const int64_t length = file.size();
  uint8_t header[kDibFileHeaderSize];
  // The 32-bit size field at file offset 2 must equal the real length. A 1078-byte file therefore
  // gives a 1064-byte block.
  bool read = length >= kSmallestDibFile && file.read(header, sizeof header) &&
              dibRead32(header, 2) == uint64_t(length);
  if (read) {
    block.size = size_t(length) - kDibFileHeaderSize;
    // With nothrow, a failed allocation leaves bytes null and is reported as a bad file rather
    // than throwing.
    block.bytes.reset(new (std::nothrow) uint8_t[block.size]);
    read = block.bytes && file.read(block.bytes.get(), block.size);
  }
  file.close();
  if (!read) {
    // A failed read may have allocated already, so the block is reset and the caller never sees
    // partial data.
    block = DibBlock{};
    showLoaderMessage(context, badMessage, name);
    return 0;
  }
  return 1;
}

int getinformation(Display& context, const char* name, int* width, int* height) {
  DibBlock block;
  if (!readDibFile(context, name, kMsgGetInfoNotOpen, kMsgGetInfoBad, block)) return 0;
  // Block offsets 4 and 8 hold the signed width and height as stored, so a top-down picture
  // reports a negative height. Any accepted block has at least 40 bytes, so both fields are
  // present.
  if (width) *width = int32_t(dibRead32(block.view(), 4));
  if (height) *height = int32_t(dibRead32(block.view(), 8));
  return 1;
}

int chr_load(Display& context, DrawTarget target, const char* name) {
  DibBlock block;
  DibPicture picture;
  if (!readDrawableDib(context, name, kMsgChrLoadNotOpen, kMsgChrLoadBad, block, picture)) return 0;
  drawDib(target, picture, 0, 0);
  return 1;
}

int LoadDIB(Display& context, DrawTarget target, const char* name, int x, int y) {
  DibBlock block;
  DibPicture picture;
  if (!readDrawableDib(context, name, kMsgLoadDibNotOpen, kMsgLoadDibBad, block, picture)) return 0;
  installDibColors(context, block.view());
  drawDib(target, picture, x, y);
  return 1;
}

void installDibColors(Display& context, std::span<const uint8_t> packedDib) {
  // After Exit has released the back buffer, the colours are left as they are.
  if (!context.displayAlive() || packedDib.size() < kDibInfoHeaderSize) return;
  const size_t inBlock = (packedDib.size() - kDibInfoHeaderSize) / 4;
  // The count is capped by the header's count, by 256 and by the entries actually present. For
  // example, colours-used 0 at 8 bits gives 256, but a 1000-byte block holds only 240.
  const size_t count = std::min<size_t>({dibColorCount(packedDib), 256, inBlock});
  BackBuffer& buffer = *context.backDc;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = packedDib.data() + kDibInfoHeaderSize + 4 * i;
    buffer.colorTable[i] = RgbQuad{entry[0], entry[1], entry[2], entry[3]};
  }
  // A new version makes nearestColorIndex stop using cached answers from the old table.
  buffer.markColorTableChanged();
  context.palette = CreateDIBPalette(packedDib);
}

}  // namespace rk
