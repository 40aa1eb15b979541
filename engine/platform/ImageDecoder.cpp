/*
 * Turns PNG or JPEG bytes into tightly packed RGBA rows, choosing the decoder by the leading
 * bytes. Both decoders check the size in the header before they allocate pixels, and hand back
 * failures as text in `why`. A JPEG may already come out reduced, since libjpeg can scale while
 * decoding; a PNG comes out at full size. ShrinkToFit then brings either one within the fit box.
 */
#include "engine/platform/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace ss {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

void InitOnce() {
  // The initialiser of a local static runs once, even if several threads decode their first PNG
  // together.
  static const bool done = [] {
    IMG_Init(IMG_INIT_PNG);
    return true;
  }();
  (void)done;
}

// The caller must ensure that four bytes exist at `at`. The cast stops bytes from 0x80 up being
// sign-extended over the higher ones; 00 00 01 00 gives 256.
uint32_t BigEndian(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

bool IsPng(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n"; }
bool IsJpeg(std::string_view b) {
  return b.size() >= 3 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8;
}

std::string SizeError(long width, long height) {
  return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is outside 1.." +
         std::to_string(ImageDecoder::kMaxSide) + " per side";
}
// A header can claim a side near 2^32. A 64-bit long fails the upper limit; a 32-bit one turns
// negative and fails the lower.
bool SizeAllowed(long width, long height) {
  return width > 0 && height > 0 && width <= ImageDecoder::kMaxSide && height <= ImageDecoder::kMaxSide;
}

// libjpeg reports errors by a jump back into DecodeJpeg; nothing with a destructor lies between.
struct JpegErrors {
  // Must stay the first member: OnJpegError casts libjpeg's pointer to the manager back to the
  // whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler never returns. The text is formatted before the jump because
// DecodeJpeg reads it on landing.
void OnJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings are dropped, so damage libjpeg can work around, such as missing data at the end,
// neither prints nor fails the decode.
void OnJpegWarning(j_common_ptr, int) {}

// Decoded at the smallest of libjpeg's 1/1 .. 1/8 scales that still covers the fit box.
bool DecodeJpeg(std::string_view bytes, int fitWidth, int fitHeight, DecodedImage* image, std::string* why) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnJpegError;
  errors.manager.emit_message = OnJpegWarning;
  // Returns 0 when first called and non-zero when OnJpegError jumps back. It has to precede
  // jpeg_create_decompress, which can itself raise an error; `info` starts zeroed so that
  // destroying it is valid even then.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    *why = std::string("not a readable picture (") + errors.message + ")";
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  if (!SizeAllowed(info.image_width, info.image_height)) {
    *why = SizeError(info.image_width, info.image_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  // A libjpeg-turbo format: four bytes per pixel with alpha at 255, matching the row size used
  // below.
  info.out_color_space = JCS_EXT_RGBA;
  info.scale_num = 1;
  info.scale_denom = 1;
  // A 4000 x 3000 picture for a 900 x 600 box stops at 1/4, as 1/8 would be only 500 wide. It
  // decodes to 1000 x 750 and ShrinkToFit makes it 800 x 600.
  while (fitWidth > 0 && fitHeight > 0 && info.scale_denom < 8 &&
         info.image_width / (info.scale_denom * 2) >= static_cast<unsigned>(fitWidth) &&
         info.image_height / (info.scale_denom * 2) >= static_cast<unsigned>(fitHeight))
    info.scale_denom *= 2;
  // Sets the final output_width and output_height, so the buffer can only be sized after this
  // call.
  jpeg_start_decompress(&info);
  image->width = static_cast<int>(info.output_width);
  image->height = static_cast<int>(info.output_height);
  const size_t row = static_cast<size_t>(image->width) * 4;
  image->rgba.resize(row * image->height);
  while (info.output_scanline < info.output_height) {
    // Recomputed each round because jpeg_read_scanlines advances output_scanline.
    JSAMPROW line = image->rgba.data() + row * info.output_scanline;
    jpeg_read_scanlines(&info, &line, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool DecodePng(std::string_view bytes, DecodedImage* image, std::string* why) {
  // The 8-byte signature and 4-byte chunk length put the type at 12, the width at 16 and the
  // height at 20, hence at least 24 bytes.
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
    *why = "not a readable picture (a PNG file must begin with its IHDR chunk)";
    return false;
  }
  const uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  if (!SizeAllowed(width, height)) {
    *why = SizeError(width, height);
    return false;
  }
  InitOnce();
  // Reads `bytes` in place without a copy; freesrc below closes the stream whether or not loading
  // succeeds.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr decoded(rw ? IMG_LoadTyped_RW(rw, /*freesrc=*/1, "PNG") : nullptr);
  // Brings palette, grey and other layouts to R, G, B, A byte order. A failure in any of the three
  // steps ends as a null `rgba`.
  SurfacePtr rgba(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
  if (!rgba) {
    *why = std::string("not a readable picture (") + IMG_GetError() + ")";
    return false;
  }
  image->width = rgba->w;
  image->height = rgba->h;
  const size_t row = static_cast<size_t>(image->width) * 4;
  image->rgba.resize(row * image->height);
  SDL_LockSurface(rgba.get());
  // Copied row by row because a surface's pitch may include padding after the pixels.
  for (int y = 0; y < image->height; ++y)
    std::memcpy(image->rgba.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                row);
  SDL_UnlockSurface(rgba.get());
  return true;
}

// Each output pixel is the mean of the source pixels it covers.
void ShrinkToFit(DecodedImage& image, int fitWidth, int fitHeight) {
  if (fitWidth <= 0 || fitHeight <= 0 || (image.width <= fitWidth && image.height <= fitHeight)) return;
  // The smaller ratio makes both sides fit and keeps the proportions; the max below keeps a very
  // thin picture at least one pixel thick.
  const double scale =
      std::min(static_cast<double>(fitWidth) / image.width, static_cast<double>(fitHeight) / image.height);
  const int w = std::max(1, static_cast<int>(image.width * scale)),
            h = std::max(1, static_cast<int>(image.height * scale));
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Neighbouring ranges share their bounds, so no source pixel is skipped or counted twice: 5
    // rows into 2 gives rows 0-1 and 2-4.
    const int y0 = y * image.height / h, y1 = std::max(y0 + 1, (y + 1) * image.height / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * image.width / w, x1 = std::max(x0 + 1, (x + 1) * image.width / w);
      uint32_t sum[4] = {};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c)
            sum[c] += image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4 + c];
      const uint32_t count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 4; ++c)
        out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(sum[c] / count);
    }
  }
  image = {w, h, std::move(out)};
}

}  // namespace

std::optional<DecodedImage> ImageDecoder::Decode(std::string_view bytes, std::string* error, int fitWidth,
                                                 int fitHeight) {
  DecodedImage image;
  std::string why;
  // The last branch uses the comma operator to set the reason and yield false.
  const bool ok = IsPng(bytes)    ? DecodePng(bytes, &image, &why)
                  : IsJpeg(bytes) ? DecodeJpeg(bytes, fitWidth, fitHeight, &image, &why)
                                  : (why = "not a PNG or JPEG picture", false);
  if (!ok) {
    if (error) *error = std::move(why);
    return std::nullopt;
  }
  ShrinkToFit(image, fitWidth, fitHeight);
  return image;
}

}  // namespace ss
