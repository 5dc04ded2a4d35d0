/*
 * Decodes PNG and baseline JPEG bytes into premultiplied 32-bit pixels without the system's
 * codecs. DecodePng walks the chunks, accepts only an 8-bit RGBA, non-interlaced header, joins the
 * IDAT data, inflates it with zlib, undoes the row filters with Unfilter and premultiplies each
 * pixel. DecodeJpeg walks the markers and stores quantisation and Huffman tables. A baseline frame
 * sets up one sample plane per component. Each scan decodes blocks through BitReader,
 * DecodeSymbol, Extend and InverseDct into those planes, and ColourTables then turns grey or YCbCr
 * into RGB. Input that fails any of these checks yields nullopt.
 */
#include "Codecs.h"
#include <zlib.h>
#include <algorithm>
#include <array>
#include <cstring>

namespace scene {
namespace {

// Larger sides than any picture of a window: a damaged header cannot ask for gigabytes.
constexpr int kMaxSide = 16384;

// Reads four bytes, most significant first, so p must have four readable bytes; widening to
// uint32_t first keeps the shift by 24 out of int; bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
// Two bytes, most significant first, as an int from 0 to 65535.
int BigEndian16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// As GDI+ premultiplies a straight-alpha picture drawn onto a premultiplied one: to the nearest value.
uint32_t Premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Rounds c*a/255 to the nearest value: c=100 and a=128 give (12800+127)/255 = 50, and a=255
  // leaves c unchanged.
  auto scale = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return (uint32_t{a} << 24) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

// ---- PNG ----

constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Predicts from the left, above and upper-left neighbours, taking whichever is nearest to a+b-c,
// with ties going to a, then b: a=10, b=20, c=15 give p=15, so c wins with distance 0.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the per-row filters in place; false for an unknown filter.
bool Unfilter(std::vector<uint8_t>& rows, int width, int height) {
  // Fixed at four bytes per pixel because DecodePng lets only 8-bit RGBA reach here.
  constexpr int bpp = 4;
  const size_t stride = static_cast<size_t>(width) * bpp;
  for (int y = 0; y < height; ++y) {
    // Each row is one filter byte followed by stride pixel bytes, so rows lie stride+1 apart.
    uint8_t* row = rows.data() + y * (stride + 1);
    const uint8_t filter = row[0];
    uint8_t* x = row + 1;
    // The first row has no row above, so its above and corner values count as 0.
    const uint8_t* up = y ? x - (stride + 1) : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // Bytes are undone in increasing order, so left and corner read values already restored in
      // this row, and above reads the row restored before it.
      const int left = i >= bpp ? x[i - bpp] : 0, above = up ? up[i] : 0, corner = up && i >= bpp ? up[i - bpp] : 0;
      switch (filter) {
        case 0: break;
        case 1: x[i] = static_cast<uint8_t>(x[i] + left); break;
        case 2: x[i] = static_cast<uint8_t>(x[i] + above); break;
        // The average is taken on unwrapped ints and only the final sum wraps modulo 256.
        case 3: x[i] = static_cast<uint8_t>(x[i] + ((left + above) >> 1)); break;
        case 4: x[i] = static_cast<uint8_t>(x[i] + Paeth(left, above, corner)); break;
        // One unknown filter type fails the whole picture.
        default: return false;
      }
    }
  }
  return true;
}

// ---- JPEG ----

constexpr std::array<uint8_t, 64> kNaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// For each code length l from 1 to 16, codes MinCode[l]..MaxCode[l] are consecutive and map to
// Values from FirstIndex[l]; MaxCode[l] is -1 when no code has that length, and index 0 is unused.
struct HuffmanTable {
  bool Defined = false;
  std::array<int, 17> MinCode{}, MaxCode{}, FirstIndex{};
  std::vector<uint8_t> Values;
};

// Reads the entropy-coded bytes of a scan: a stuffed 0xFF 0x00 is 0xFF; at a marker the data ends and,
// as the system's decoder does, zero bits follow.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Gives bits most significant first, fetching a new byte whenever the eight of the last one are
  // used up; past the end of the data the bits are zero.
  int Bit() {
    if (!count_) {
      uint8_t byte = 0;
      if (pos_ < size_ && !atMarker_) {
        byte = data_[pos_];
        if (byte == 0xFF) {
          // A stuffed pair uses both bytes for a single data byte.
          if (pos_ + 1 < size_ && data_[pos_ + 1] == 0x00) {
            pos_ += 2;
          } else {
            // Stays set, so every later bit is zero and pos_ stays on the marker's 0xFF.
            atMarker_ = true;
            byte = 0;
          }
        } else {
          ++pos_;
        }
      }
      bits_ = byte;
      count_ = 8;
    }
    --count_;
    return (bits_ >> count_) & 1;
  }
  // n=0 reads nothing and returns 0.
  int Bits(int n) {
    int v = 0;
    while (n--) v = (v << 1) | Bit();
    return v;
  }
  // Bytes taken so far, counting one whose bits are only partly used; at a marker this is the
  // marker's offset.
  size_t Position() const { return pos_; }

 private:
  const uint8_t* data_;
  size_t size_, pos_ = 0;
  uint8_t bits_ = 0;
  int count_ = 0;
  bool atMarker_ = false;
};

// -1 for a code the table does not hold.
int DecodeSymbol(BitReader& in, const HuffmanTable& t) {
  // Builds the code one bit at a time and stops at the first length whose range holds it.
  int code = 0;
  for (int length = 1; length <= 16; ++length) {
    code = (code << 1) | in.Bit();
    if (t.MaxCode[length] >= 0 && code <= t.MaxCode[length] && code >= t.MinCode[length])
      return t.Values[static_cast<size_t>(t.FirstIndex[length] + code - t.MinCode[length])];
  }
  // Reached after 16 bits that match no length.
  return -1;
}

// Turns a bits-wide magnitude into a signed value, where a value below half the range is negative:
// bits=3 with v=2 gives 2-8+1 = -5, v=5 stays 5, and bits=0 gives 0.
int Extend(int v, int bits) { return bits && v < (1 << (bits - 1)) ? v - (1 << bits) + 1 : v; }

// The accurate integer inverse DCT of the system's JPEG library (its default method), with its
// constants and rounding, so that every sample comes out the same.
void InverseDct(const int* coefficients, const uint16_t* quant, uint8_t* out, int stride) {
  // The column pass descales by kConstBits-kPass1Bits and keeps kPass1Bits extra bits of
  // precision; the row pass removes those plus 3 more, dividing by 8.
  constexpr int kConstBits = 13, kPass1Bits = 2;
  constexpr int64_t k0_298631336 = 2446, k0_390180644 = 3196, k0_541196100 = 4433, k0_765366865 = 6270,
                    k0_899976223 = 7373, k1_175875602 = 9633, k1_501321110 = 12299, k1_847759065 = 15137,
                    k1_961570560 = 16069, k2_053119869 = 16819, k2_562915447 = 20995, k3_072711026 = 25172;
  // Adds half before the arithmetic shift to round to nearest: x=10, n=2 gives (10+2)>>2 = 3.
  auto descale = [](int64_t x, int n) { return static_cast<int>((x + (int64_t{1} << (n - 1))) >> n); };
  // One 8-point pass: in[0..7] with the given step, results written through `put`.
  auto pass = [&](auto get, auto put, int shift) {
    // Inputs 0, 2, 4 and 6 form tmp10..tmp13 and inputs 1, 3, 5 and 7 form tmp0..tmp3; the outputs
    // are their sums and differences.
    int64_t z2 = get(2), z3 = get(6);
    int64_t z1 = (z2 + z3) * k0_541196100;
    int64_t tmp2 = z1 + z3 * -k1_847759065, tmp3 = z1 + z2 * k0_765366865;
    int64_t tmp0 = (get(0) + get(4)) * (int64_t{1} << kConstBits);
    int64_t tmp1 = (get(0) - get(4)) * (int64_t{1} << kConstBits);
    const int64_t tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3, tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
    tmp0 = get(7);
    tmp1 = get(5);
    tmp2 = get(3);
    tmp3 = get(1);
    z1 = tmp0 + tmp3;
    z2 = tmp1 + tmp2;
    z3 = tmp0 + tmp2;
    int64_t z4 = tmp1 + tmp3;
    const int64_t z5 = (z3 + z4) * k1_175875602;
    tmp0 *= k0_298631336;
    tmp1 *= k2_053119869;
    tmp2 *= k3_072711026;
    tmp3 *= k1_501321110;
    z1 *= -k0_899976223;
    z2 *= -k2_562915447;
    z3 = z3 * -k1_961570560 + z5;
    z4 = z4 * -k0_390180644 + z5;
    tmp0 += z1 + z3;
    tmp1 += z2 + z4;
    tmp2 += z2 + z3;
    tmp3 += z1 + z4;
    put(0, descale(tmp10 + tmp3, shift));
    put(7, descale(tmp10 - tmp3, shift));
    put(1, descale(tmp11 + tmp2, shift));
    put(6, descale(tmp11 - tmp2, shift));
    put(2, descale(tmp12 + tmp1, shift));
    put(5, descale(tmp12 - tmp1, shift));
    put(3, descale(tmp13 + tmp0, shift));
    put(4, descale(tmp13 - tmp0, shift));
  };
  // Holds the column pass results for the row pass.
  int work[64];
  // Columns go first, with each coefficient multiplied by its quantisation value; both arrays are
  // in row-major order because both were placed through kNaturalOrder.
  for (int col = 0; col < 8; ++col)
    pass([&](int i) { return int64_t{coefficients[i * 8 + col]} * quant[i * 8 + col]; },
         [&](int i, int v) { work[i * 8 + col] = v; }, kConstBits - kPass1Bits);
  // The library's range limit: the result wraps at 10 bits, then is centred and clamped.
  auto sample = [](int v) {
    // Keeps ten bits, sign-extends them and centres them: v=-10 gives 1014, then -10, then 118;
    // v=600 gives -424, then -296, which clamps to 0.
    int wrapped = v & 1023;
    if (wrapped >= 512) wrapped -= 1024;
    return Clamp(wrapped + 128);
  };
  for (int row = 0; row < 8; ++row)
    pass([&](int i) { return int64_t{work[row * 8 + i]}; },
         [&](int i, int v) { out[row * stride + i] = sample(v); }, kConstBits + kPass1Bits + 3);
}

// The YCbCr to RGB tables of the system's JPEG library (the Independent JPEG Group's, version 9), in
// 16-bit fixed point, with its coefficients: its Cb to G factor is one unit below the older releases'.
struct ColourTables {
  // CrR and CbB hold rounded results, while CrG and CbG stay in 16-bit fixed point and are only
  // shifted once they are added together.
  std::array<int, 256> CrR{}, CbB{};
  std::array<int32_t, 256> CrG{}, CbG{};
  ColourTables() {
    constexpr int kScaleBits = 16;
    constexpr int32_t kHalf = 1 << (kScaleBits - 1);
    // Rounds to 16-bit fixed point: 1.402 becomes 91881.
    auto fix = [](double x) { return static_cast<int32_t>(x * (1 << kScaleBits) + 0.5); };
    for (int i = 0; i < 256; ++i) {
      const int32_t x = i - 128;
      // x=100 gives (91881*100+32768)>>16 = 140, which is 1.402*100 rounded.
      CrR[i] = (fix(1.402) * x + kHalf) >> kScaleBits;
      CbB[i] = (fix(1.772) * x + kHalf) >> kScaleBits;
      CrG[i] = -fix(0.714136286) * x;
      // The rounding half is folded into CbG alone, so the single shift of CbG+CrG rounds once.
      CbG[i] = -fix(0.344136286) * x + kHalf;
    }
  }
};

// Predictor is the running DC value for the current scan; Scanned records whether any scan covered
// the component.
struct Component {
  int Id = 0, QuantTable = 0, DcTable = 0, AcTable = 0, Predictor = 0;
  bool Scanned = false;
  std::vector<uint8_t> Samples;  // blocksWide * 8 by blocksHigh * 8
};

}  // namespace

// The input is rejected unless the PNG signature comes first.
std::optional<DecodedPicture> DecodePng(const uint8_t* data, size_t size) {
  if (size < 8 || std::memcmp(data, kPngSignature, 8) != 0) return std::nullopt;
  int width = 0, height = 0;
  std::vector<uint8_t> compressed;
  bool header = false;
  // Each chunk is a length, a type, the body and four trailing bytes (12 besides the body); the
  // trailing four are skipped unread.
  for (size_t pos = 8; pos + 12 <= size;) {
    const uint32_t length = BigEndian32(data + pos);
    // Written as a subtraction so it cannot overflow; the loop condition keeps size-pos-12
    // non-negative.
    if (length > size - pos - 12) return std::nullopt;
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = data + pos + 8;
    if (!std::memcmp(type, "IHDR", 4)) {
      if (length != 13) return std::nullopt;
      // Capping the value before the cast keeps a huge value from turning negative in int, so the
      // range check below still rejects it.
      width = static_cast<int>(std::min<uint32_t>(BigEndian32(body), kMaxSide + 1));
      height = static_cast<int>(std::min<uint32_t>(BigEndian32(body + 4), kMaxSide + 1));
      // 8 bits per sample, RGBA, the standard compression and filtering, not interlaced.
      if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || body[8] != 8 || body[9] != 6 ||
          body[10] || body[11] || body[12])
        return std::nullopt;
      header = true;
    } else if (!std::memcmp(type, "IDAT", 4)) {
      // IDAT bodies are joined in order into one zlib stream.
      compressed.insert(compressed.end(), body, body + length);
    } else if (!std::memcmp(type, "IEND", 4)) {
      break;
    } else if (!(type[0] & 0x20)) {
      return std::nullopt;  // a critical chunk not read here (a palette)
    }
    pos += 12 + length;
  }
  if (!header || compressed.empty()) return std::nullopt;
  const size_t stride = static_cast<size_t>(width) * 4;
  // The inflated data must be exactly (stride+1)*height bytes: a 2x3 picture needs 9*3 = 27.
  std::vector<uint8_t> rows((stride + 1) * static_cast<size_t>(height));
  uLongf inflated = static_cast<uLongf>(rows.size());
  // uncompress fails when the data holds more than the buffer; a shorter result fails the size
  // test.
  if (uncompress(rows.data(), &inflated, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
      inflated != rows.size() || !Unfilter(rows, width, height))
    return std::nullopt;
  DecodedPicture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = rows.data() + y * (stride + 1) + 1;
    for (int x = 0; x < width; ++x, p += 4)
      picture.Pixels[static_cast<size_t>(y) * width + x] = Premultiplied(p[0], p[1], p[2], p[3]);
  }
  return picture;
}

std::optional<DecodedPicture> DecodeJpeg(const uint8_t* data, size_t size) {
  // Needs the start-of-image marker first.
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  std::array<std::array<uint16_t, 64>, 4> quant{};
  std::array<HuffmanTable, 4> dc, ac;
  std::vector<Component> components;
  int width = 0, height = 0, blocksWide = 0, blocksHigh = 0;
  size_t pos = 2;
  while (pos + 4 <= size) {
    if (data[pos] != 0xFF) return std::nullopt;
    const uint8_t marker = data[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xD9) break;  // end of image
    // The length counts its own two bytes, so the body is length-2 bytes.
    const size_t length = static_cast<size_t>(BigEndian16(data + pos + 2));
    if (length < 2 || pos + 2 + length > size) return std::nullopt;
    const uint8_t* body = data + pos + 4;
    const size_t bodySize = length - 2;
    switch (marker) {
      case 0xDB:  // quantisation tables
        // A segment may hold several tables, 8-bit or 16-bit; a 16-bit table needs 1+128 = 129
        // bytes.
        for (size_t i = 0; i < bodySize;) {
          const int precision = body[i] >> 4, id = body[i] & 15;
          const size_t need = 1 + 64 * (precision ? 2 : 1);
          if (id > 3 || precision > 1 || i + need > bodySize) return std::nullopt;
          for (int k = 0; k < 64; ++k)
            quant[id][kNaturalOrder[k]] =
                static_cast<uint16_t>(precision ? BigEndian16(body + i + 1 + 2 * k) : body[i + 1 + k]);
          i += need;
        }
        break;
      case 0xC4:  // Huffman tables
        for (size_t i = 0; i < bodySize;) {
          if (i + 17 > bodySize) return std::nullopt;
          const int kind = body[i] >> 4, id = body[i] & 15;
          if (kind > 1 || id > 3) return std::nullopt;
          HuffmanTable& t = (kind ? ac : dc)[id];
          t = HuffmanTable{};
          size_t count = 0;
          for (int l = 1; l <= 16; ++l) count += body[i + l];
          if (i + 17 + count > bodySize || count > 256) return std::nullopt;
          t.Values.assign(body + i + 17, body + i + 17 + count);
          // Canonical codes: each length continues from the last code, then shifts left. Counts of
          // 0 at length 1 and 2 at length 2 give codes 0 and 1 of length 2, and the next length
          // starts at (0+2)<<1 = 4.
          int code = 0, index = 0;
          for (int l = 1; l <= 16; ++l) {
            const int n = body[i + l];
            t.FirstIndex[l] = index;
            t.MinCode[l] = code;
            t.MaxCode[l] = n ? code + n - 1 : -1;
            code = (code + n) << 1;
            index += n;
          }
          t.Defined = true;
          i += 17 + count;
        }
        break;
      case 0xC0: {  // baseline frame
        // Only 8-bit sample precision is read.
        if (bodySize < 6 || body[0] != 8) return std::nullopt;
        height = BigEndian16(body + 1);
        width = BigEndian16(body + 3);
        const int count = body[5];
        if (width < 1 || height < 1 || (count != 1 && count != 3) || bodySize < 6 + 3u * count) return std::nullopt;
        // Rounds up to whole blocks, so a width of 20 gives 3 blocks (24 samples); the extra
        // columns are decoded but never copied out.
        blocksWide = (width + 7) / 8;
        blocksHigh = (height + 7) / 8;
        for (int c = 0; c < count; ++c) {
          const uint8_t* spec = body + 6 + 3 * c;
          // Full resolution in every component only.
          if (spec[1] != 0x11 || spec[2] > 3) return std::nullopt;
          Component comp;
          comp.Id = spec[0];
          comp.QuantTable = spec[2];
          comp.Samples.assign(static_cast<size_t>(blocksWide) * 64 * blocksHigh, 0);
          components.push_back(std::move(comp));
        }
        break;
      }
      case 0xDA: {  // a scan: its header, then entropy-coded data up to the next marker
        // A scan before any frame fails.
        if (components.empty() || bodySize < 1) return std::nullopt;
        const int count = body[0];
        if (count < 1 || bodySize < 1 + 2u * count + 3) return std::nullopt;
        std::vector<Component*> scan;
        for (int c = 0; c < count; ++c) {
          const uint8_t id = body[1 + 2 * c], tables = body[2 + 2 * c];
          auto it = std::find_if(components.begin(), components.end(), [id](const Component& k) { return k.Id == id; });
          if (it == components.end()) return std::nullopt;
          it->DcTable = tables >> 4;
          it->AcTable = tables & 15;
          // Both tables must be defined before the scan's data is read.
          if (it->DcTable > 3 || it->AcTable > 3 || !dc[it->DcTable].Defined || !ac[it->AcTable].Defined)
            return std::nullopt;
          // The DC prediction starts from 0 in each scan.
          it->Predictor = 0;
          it->Scanned = true;
          scan.push_back(&*it);
        }
        BitReader in(data + pos + 2 + length, size - (pos + 2 + length));
        // Blocks are interleaved: at each block position, one block for each component in the
        // order the scan header lists them.
        for (int by = 0; by < blocksHigh; ++by)
          for (int bx = 0; bx < blocksWide; ++bx)
            for (Component* comp : scan) {
              int coefficients[64] = {};
              const int dcBits = DecodeSymbol(in, dc[comp->DcTable]);
              // A DC category above 11 cannot occur with 8-bit samples.
              if (dcBits < 0 || dcBits > 11) return std::nullopt;
              comp->Predictor += Extend(in.Bits(dcBits), dcBits);
              coefficients[0] = comp->Predictor;
              for (int k = 1; k < 64;) {
                const int rs = DecodeSymbol(in, ac[comp->AcTable]);
                if (rs < 0) return std::nullopt;
                const int run = rs >> 4, bits = rs & 15;
                // A zero size means end of block, unless the run is 15, which skips 16 zeros.
                if (!bits) {
                  if (run != 15) break;  // end of block
                  k += 16;
                  continue;
                }
                k += run;
                // A run past the last coefficient fails.
                if (k > 63) return std::nullopt;
                coefficients[kNaturalOrder[k++]] = Extend(in.Bits(bits), bits);
              }
              const int stride = blocksWide * 8;
              InverseDct(coefficients, quant[comp->QuantTable].data(),
                         comp->Samples.data() + static_cast<size_t>(by) * 8 * stride + bx * 8, stride);
            }
        // On to the marker that ends the data (the system's decoder skips what lies before it too).
        pos += 2 + length + in.Position();
        while (pos + 1 < size && !(data[pos] == 0xFF && data[pos + 1] != 0x00)) ++pos;
        // pos already sits on the next marker, so the step at the end of the loop is skipped.
        continue;
      }
      case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
      case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        // These frame types (progressive, lossless, arithmetic) are rejected, and the bytes are
        // left to GDI+.
        return std::nullopt;  // not baseline: left to the system
      case 0xDD:  // restart interval
        // Only a zero restart interval is accepted, because the scan reader expects no restart
        // markers inside the data.
        if (bodySize < 2 || BigEndian16(body)) return std::nullopt;
        break;
      case 0xEE:  // an Adobe marker may say the samples are RGB
        // The input is rejected as soon as this marker appears.
        return std::nullopt;
      default:
        // Other segments, such as application data and comments, are skipped by their length.
        break;
    }
    pos += 2 + length;
  }
  // Every component must have appeared in some scan, so a frame without one fails.
  if (components.empty() ||
      !std::all_of(components.begin(), components.end(), [](const Component& c) { return c.Scanned; }))
    return std::nullopt;
  DecodedPicture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  const size_t stride = static_cast<size_t>(blocksWide) * 8;
  // Built once, on first use.
  static const ColourTables tables;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Sample planes use the padded block width as their stride.
      const size_t at = y * stride + x;
      uint8_t r, g, b;
      const int luma = components[0].Samples[at];
      if (components.size() == 1) {
        r = g = b = static_cast<uint8_t>(luma);
      } else {
        const int cb = components[1].Samples[at], cr = components[2].Samples[at];
        r = Clamp(luma + tables.CrR[cr]);
        // cb=cr=128 gives (32768+0)>>16 = 0, so g equals luma.
        g = Clamp(luma + ((tables.CbG[cb] + tables.CrG[cr]) >> 16));
        b = Clamp(luma + tables.CbB[cb]);
      }
      // JPEG pixels are opaque, so premultiplying leaves them unchanged.
      picture.Pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }
  return picture;
}

// Bytes without the PNG signature fail DecodePng at once and are tried as JPEG.
std::optional<DecodedPicture> DecodePicture(const uint8_t* data, size_t size) {
  if (auto png = DecodePng(data, size)) return png;
  return DecodeJpeg(data, size);
}

}  // namespace scene
