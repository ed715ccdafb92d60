// How much of an image file's start holds its size header, and reading that much of it.
#pragma once

#include <stdint.h>

#include "kstdlib/kexport.h"

// A reader of a file's first bytes for K_ReadImageHead: a block with the first maxBytes bytes
// (all of a shorter file), its length in *size; null when the file cannot be read.
typedef void* (*KReadHeadFunc)(void* context, uint32_t maxBytes, uint32_t* size);
typedef void (*KFreeHeadFunc)(void* context, void* block);

KSTDLIB_BEGIN
// Walks a JPEG's segments from its start to its frame header: the header's offset when data
// (size bytes) holds its first 10 bytes, else 0. reach, when given, receives how many bytes the
// walk needed when it ran out of them; 0 when it did not (found, or no frame before the scan,
// or not a JPEG).
KSTDLIB_API uint32_t K_JpegFrameOffset(const uint8_t* data, uint32_t size, uint32_t* reach);

// Reads as much of an image file's start as its size header needs, through read. A TGA's header
// lies in its first 64 bytes; a JPEG's frame header mostly within 4 KiB and seldom past 64 KiB.
// When it lies further in, the lengths of the segments before it tell where: the next read
// reaches that far (with room for a few segments more), not straight to 64 KiB, since every read
// may inflate the file from its start. Fill bytes and standalone markers tell nothing of how many
// follow: a read that ends among them is followed by one twice as long. known holds the file's first knownBytes bytes, which the
// caller has already (may be null). Returns the last block read (each one before it is given to
// release), its length in *size and the size asked for in *asked (a length below it is the whole
// file). Null when a read failed (*asked: the size that failed) or when the known bytes are all
// there is to see (*asked 0).
KSTDLIB_API void* K_ReadImageHead(int jpeg, const uint8_t* known, uint32_t knownBytes, KReadHeadFunc read,
                                  KFreeHeadFunc release, void* context, uint32_t* size, uint32_t* asked);
KSTDLIB_END
