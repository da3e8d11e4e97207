#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/NrbfRecord.h"
#include "engine/io/Result.h"

// Reading and writing one object of a class with primitive members in the .NET remoting binary
// format: a stream header, a library record, a class record with member names and types, the
// member values and the end record.
namespace engine::nrbf {

// The stream for one record, byte for byte as the reference serialiser writes an object of a
// simple serialisable class: header (root 1, header -1, version 1.0), library record id 2 (none
// for a system class, empty libraryName), class record id 1 with member names and types, the
// values in member order (String members as string objects with ids from 3, or 2 for a system
// class) and the end record.
// Returns an empty vector, never a valid stream, when Validate(record) reports a problem; do not
// store that result.
std::vector<uint8_t> Write(const ClassRecord& record);

// Parses a stream of the shape Write produces; also accepts a class of the system library and
// library records before any record. The input is untrusted: every length and count is checked
// against the bytes left, and anything else (truncation, unknown or unsupported records, bad
// values, bytes after the end record) is an error that names what is wrong and at which byte.
// Never throws.
Result<ClassRecord> Read(std::span<const uint8_t> bytes);

}  // namespace engine::nrbf
