#pragma once

#include "aax/AAX.h"

#include <cstddef>

// One saved state as the host stores it: a 56-byte header, then fSize bytes of data. The
// record is handed over with its total length in bytes, which bounds every read and write.
struct AAX_SPlugInChunk
{
  int32_t fSize; // bytes of data after the header
  int32_t fVersion;
  AAX_CTypeID fManufacturerID;
  AAX_CTypeID fProductID;
  AAX_CTypeID fPlugInID;
  AAX_CTypeID fChunkID;
  char fName[32];
  char fData[1]; // fSize bytes in the host's allocation
};

constexpr size_t kAAX_ChunkHeaderSize = 56;
static_assert(offsetof(AAX_SPlugInChunk, fData) == kAAX_ChunkHeaderSize);
