#pragma once
// The program's own readers for the forms its pictures are stored in: PNG with 8-bit RGBA, not
// interlaced, and baseline JPEG. Reading them here keeps the system's image codec library out of
// the process (under Wine, loading it for the first picture took 60-140 ms and about 3 MB); a
// picture in any other form is left to GDI+. The pixels are the ones the system's decoders give.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace scene {

struct DecodedPicture {
  int Width = 0, Height = 0;
  // Rows top down, each pixel premultiplied 0xAARRGGBB (GDI+'s PixelFormat32bppPARGB).
  std::vector<uint32_t> Pixels;
};

// Nothing when the bytes are not a picture in a form read here, or are damaged.
std::optional<DecodedPicture> DecodePng(const uint8_t* data, size_t size);
std::optional<DecodedPicture> DecodeJpeg(const uint8_t* data, size_t size);
// Whichever of the two the bytes start as.
std::optional<DecodedPicture> DecodePicture(const uint8_t* data, size_t size);

}  // namespace scene
