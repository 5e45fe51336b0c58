/*
 * Keeps one zlib deflate stream and one inflate stream per thread. CompressBody and ExpandBody
 * reset their thread's stream and run a whole body in a single Z_FINISH call into the caller's
 * buffer. If a stream's init fails, every later call on that thread returns false.
 */
#include "Compression.h"

#include <zlib.h>

#include "Frame.h"

namespace frontwire {

namespace {

class Deflater {
  public:
    // ready_ records whether init succeeded; Run and the destructor check it, so a stream whose
    // init failed is never used or ended.
    Deflater() { ready_ = deflateInit(&stream_, kCompressionLevel) == Z_OK; }
    ~Deflater() {
        if (ready_) {
            deflateEnd(&stream_);
        }
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool Run(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
             size_t* outLength) {
        // The reset drops the previous body's state and zeroes total_out, so total_out afterwards
        // counts this body alone.
        if (!ready_ || deflateReset(&stream_) != Z_OK) {
            return false;
        }
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = static_cast<uInt>(length);
        stream_.next_out = out;
        stream_.avail_out = static_cast<uInt>(capacity);
        // Z_STREAM_END comes only when all input was consumed and the whole stream fit in
        // capacity; anything else returns false.
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) {
            return false;
        }
        *outLength = static_cast<size_t>(stream_.total_out);
        return true;
    }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

class Inflater {
  public:
    Inflater() { ready_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ready_) {
            inflateEnd(&stream_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool Run(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
             size_t* outLength) {
        if (!ready_ || inflateReset(&stream_) != Z_OK) {
            return false;
        }
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = static_cast<uInt>(length);
        stream_.next_out = out;
        stream_.avail_out = static_cast<uInt>(capacity);
        if (inflate(&stream_, Z_FINISH) != Z_STREAM_END) {
            return false;  // damaged, incomplete, or larger than capacity
        }
        *outLength = static_cast<size_t>(stream_.total_out);
        return true;
    }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

}  // namespace

bool CompressBody(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
                  size_t* outLength) {
    // Each thread creates its own Deflater on its first call, so concurrent callers never share
    // z_stream state.
    thread_local Deflater deflater;
    return deflater.Run(in, length, out, capacity, outLength);
}

bool ExpandBody(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
                size_t* outLength) {
    thread_local Inflater inflater;
    return inflater.Run(in, length, out, capacity, outLength);
}

}  // namespace frontwire
