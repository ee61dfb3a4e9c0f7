#include "draw/cairo/cairo_png.h"

#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "draw/cairo/checked_file.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// Below this many pixels a strip does not pay for its thread.
constexpr std::size_t kPixelsPerStrip = 200000;
constexpr unsigned kMaximumStrips = 4;

unsigned UsableCores() {
#ifdef __linux__
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
  out.push_back(static_cast<unsigned char>(value >> 24));
  out.push_back(static_cast<unsigned char>(value >> 16));
  out.push_back(static_cast<unsigned char>(value >> 8));
  out.push_back(static_cast<unsigned char>(value));
}

// A chunk: length, type, data, and the CRC over type and data.
bool WriteChunk(CheckedFile& file, const char type[4], const unsigned char* data,
                std::size_t size) {
  if (size > 0x7FFFFFFFu) return false;
  std::vector<unsigned char> head;
  PutBigEndian(head, static_cast<std::uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  if (size > 0) crc = crc32_z(crc, data, size);
  std::vector<unsigned char> tail;
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  return file.Write(head.data(), head.size()) && (size == 0 || file.Write(data, size)) &&
         file.Write(tail.data(), tail.size());
}

// One horizontal strip of the image: its rows as the encoder's filtered bytes, deflated as a
// piece of one raw deflate stream. Every strip but the last ends on a byte boundary without
// the final-block mark, so the pieces laid end to end are one stream; each starts with an
// empty window, which costs a few bytes and no pixel.
struct Strip {
  int firstRow = 0;
  int rowCount = 0;
  bool last = false;
  // Two bytes of room before the deflated bytes and four after, for the zlib header and
  // trailer; not zero-filled, so untouched pages never get mapped.
  std::unique_ptr<unsigned char[]> buffer;
  std::size_t compressedSize = 0;
  uLong adler = 1;
  std::size_t rawSize = 0;
  bool ok = false;
};

// The UP filter turns the rows that repeat the row above, which screens consist of, into
// zeros, and it needs nothing but the pixels, so a strip can start anywhere. Rows go to the
// deflater a few at a time from a small buffer that stays in the cache.
void EncodeStrip(const unsigned char* pixels, int stride, int width, Strip& strip) {
  constexpr int kRowsPerPass = 16;
  const std::size_t rowBytes = 1 + std::size_t(width) * 3;
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  strip.rawSize = rowBytes * std::size_t(strip.rowCount);
  const std::size_t capacity = deflateBound(&stream, strip.rawSize) + 16;
  strip.buffer.reset(new unsigned char[capacity + 6]);
  stream.next_out = strip.buffer.get() + 2;
  stream.avail_out = static_cast<uInt>(capacity);
  std::vector<unsigned char> raw(rowBytes * kRowsPerPass);
  uLong adler = adler32(0, nullptr, 0);
  bool ok = true;
  for (int done = 0; done < strip.rowCount && ok;) {
    const int rows = std::min(kRowsPerPass, strip.rowCount - done);
    for (int r = 0; r < rows; ++r) {
      const int y = strip.firstRow + done + r;
      const auto* source =
          reinterpret_cast<const std::uint32_t*>(pixels + std::ptrdiff_t(y) * stride);
      const auto* above =
          y > 0 ? reinterpret_cast<const std::uint32_t*>(pixels + std::ptrdiff_t(y - 1) * stride)
                : nullptr;
      unsigned char* row = raw.data() + rowBytes * std::size_t(r);
      row[0] = 2;  // UP
      for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = source[x];
        const std::uint32_t prior = above != nullptr ? above[x] : 0;
        unsigned char* out = row + 1 + std::size_t(x) * 3;
        out[0] = static_cast<unsigned char>((pixel >> 16) - (prior >> 16));
        out[1] = static_cast<unsigned char>((pixel >> 8) - (prior >> 8));
        out[2] = static_cast<unsigned char>(pixel - prior);
      }
    }
    const std::size_t bytes = rowBytes * std::size_t(rows);
    adler = adler32_z(adler, raw.data(), bytes);
    done += rows;
    stream.next_in = raw.data();
    stream.avail_in = static_cast<uInt>(bytes);
    const bool end = done == strip.rowCount;
    const int flush = !end ? Z_NO_FLUSH : strip.last ? Z_FINISH : Z_SYNC_FLUSH;
    const int status = deflate(&stream, flush);
    ok = stream.avail_in == 0 && (end && strip.last ? status == Z_STREAM_END : status == Z_OK);
  }
  strip.ok = ok;
  strip.adler = adler;
  strip.compressedSize = capacity - stream.avail_out;
  deflateEnd(&stream);
}

// An RGB24 image surface without error and with pixels, flushed so that they can be read.
bool IsWritableImage(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
         cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 &&
         cairo_image_surface_get_width(surface) > 0 &&
         cairo_image_surface_get_height(surface) > 0 &&
         cairo_image_surface_get_data(surface) != nullptr;
}

}  // namespace

unsigned PngStripCount(int width, int height, unsigned cores) {
  if (width <= 0 || height <= 0) return 1;
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  const std::size_t bySize = std::max<std::size_t>(1, pixels / kPixelsPerStrip);
  return static_cast<unsigned>(
      std::min<std::size_t>({bySize, std::size_t(std::max(1u, cores)), std::size_t(kMaximumStrips),
                             std::size_t(height)}));
}

// compat: D12 the bytes of a PNG file changed with this writer; its pixels did not
bool WriteImageSurfacePng(cairo_surface_t* surface, CheckedFile& file, unsigned strips) {
  if (!IsWritableImage(surface) || !file.is_open()) return false;
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);

  const unsigned count = strips > 0 ? std::min<unsigned>(strips, static_cast<unsigned>(height))
                                    : PngStripCount(width, height, UsableCores());
  std::vector<Strip> parts(count);
  for (unsigned i = 0; i < count; ++i) {
    parts[i].firstRow = int(std::int64_t(height) * i / count);
    parts[i].rowCount = int(std::int64_t(height) * (i + 1) / count) - parts[i].firstRow;
    parts[i].last = i + 1 == count;
  }
  {
    // A strip whose thread cannot be started is encoded here after the first.
    std::vector<std::jthread> helpers;
    unsigned started = 1;
    try {
      for (; started < count; ++started) {
        helpers.emplace_back([&, started] { EncodeStrip(pixels, stride, width, parts[started]); });
      }
    } catch (const std::system_error&) {
    }
    EncodeStrip(pixels, stride, width, parts[0]);
    for (unsigned i = started; i < count; ++i) EncodeStrip(pixels, stride, width, parts[i]);
  }
  for (const Strip& strip : parts) {
    if (!strip.ok) return false;
  }

  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // 8 bits per sample, RGB, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  if (!file.Write(kSignature, sizeof kSignature) ||
      !WriteChunk(file, "IHDR", header.data(), header.size())) {
    return false;
  }
  // The zlib stream: its header (deflate, 32 KiB window, fastest level) before the first
  // strip, the Adler-32 of all filtered bytes after the last.
  uLong adler = parts[0].adler;
  for (unsigned i = 1; i < count; ++i) {
    adler = adler32_combine(adler, parts[i].adler, static_cast<z_off_t>(parts[i].rawSize));
  }
  for (unsigned i = 0; i < count; ++i) {
    unsigned char* data = parts[i].buffer.get() + 2;
    std::size_t size = parts[i].compressedSize;
    if (i == 0) {
      data -= 2;
      size += 2;
      data[0] = 0x78;
      data[1] = 0x01;
    }
    if (parts[i].last) {
      for (int shift = 24; shift >= 0; shift -= 8) {
        data[size++] = static_cast<unsigned char>(adler >> shift);
      }
    }
    if (!WriteChunk(file, "IDAT", data, size)) return false;
  }
  return WriteChunk(file, "IEND", nullptr, 0);
}

bool WriteImageSurfacePng(cairo_surface_t* surface, const std::string& path, unsigned strips) {
  // No file is made for a surface that cannot be written.
  if (!IsWritableImage(surface)) return false;
  CheckedFile file(path);
  const bool written = WriteImageSurfacePng(surface, file, strips);
  return file.Close() && written;
}
