#pragma once

#include "handles.h"

#include <optional>
#include <span>

namespace toolkit {

/// Decodes an encoded picture (a JPEG, or any format the Windows Imaging Component reads) into
/// a 32-bit top-down DIB section at the picture's own size, or none when it cannot.
UniqueBitmap decodePicture(std::span<const BYTE> encoded, SIZE &size);

/// The size a JPEG says it is, read from its frame header without decoding it; none for any
/// other picture, or one whose header cannot be read.
std::optional<SIZE> jpegSize(std::span<const BYTE> encoded);

/// The bytes of the program's RCDATA resource `name`, or none.
std::span<const BYTE> resourceData(const wchar_t *name);

} // namespace toolkit
