#pragma once
// zlib compression of frame bodies. Each thread keeps its own stream and
// resets it per body: the output is byte for byte that of compress2 /
// uncompress, without allocating the stream state for every frame.
#include <cstddef>

namespace frontwire {

// Compresses in (zlib format, level kCompressionLevel) into out. False when
// zlib fails or the result does not fit in capacity.
bool CompressBody(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
                  size_t* outLength);

// Expands a complete zlib stream into out. False for a damaged or incomplete
// stream, or when the result does not fit in capacity.
bool ExpandBody(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
                size_t* outLength);

}  // namespace frontwire
