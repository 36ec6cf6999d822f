#pragma once

#include "handles.h"

#include <span>

namespace toolkit {

/// Decodes an encoded picture (a JPEG, or any format the Windows Imaging Component reads) into
/// a 32-bit top-down DIB section at the picture's own size, or none when it cannot.
UniqueBitmap decodePicture(std::span<const BYTE> encoded, SIZE &size);

/// The bytes of the program's RCDATA resource `name`, or none.
std::span<const BYTE> resourceData(const wchar_t *name);

} // namespace toolkit
