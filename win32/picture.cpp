#include "picture.h"

#include <wincodec.h>

#include <limits>

namespace toolkit {

namespace {

ComPtr<IWICBitmapSource> readFrame(IWICImagingFactory &factory, std::span<const BYTE> encoded)
{
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    if (encoded.size() > std::numeric_limits<DWORD>::max()
        || FAILED(factory.CreateStream(stream.put()))
        || FAILED(stream->InitializeFromMemory(
            const_cast<BYTE *>(encoded.data()), static_cast<DWORD>(encoded.size())))
        || FAILED(factory.CreateDecoderFromStream(
            stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put()))
        || FAILED(decoder->GetFrame(0, frame.put()))
        || FAILED(factory.CreateFormatConverter(converter.put()))
        || FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
            WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return {};
    ComPtr<IWICBitmapSource> source;
    converter->QueryInterface(__uuidof(IWICBitmapSource), source.putVoid());
    return source;
}

} // namespace

UniqueBitmap decodePicture(std::span<const BYTE> encoded, SIZE &size)
{
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
            __uuidof(IWICImagingFactory), factory.putVoid())))
        return {};
    const ComPtr<IWICBitmapSource> source = readFrame(*factory.get(), encoded);
    UINT width = 0;
    UINT height = 0;
    if (!source || FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0
        || width > 0x7FFF || height > 0x7FFF)
        return {};

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top-down, as WIC gives the rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const UINT stride = width * 4;
    if (!bitmap
        || FAILED(source->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE *>(bits))))
        return {};
    size = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    return bitmap;
}

std::optional<SIZE> jpegSize(std::span<const BYTE> encoded)
{
    const auto byte = [&](std::size_t at) { return at < encoded.size() ? encoded[at] : -1; };
    const auto word = [&](std::size_t at) {
        return byte(at) < 0 || byte(at + 1) < 0 ? -1 : byte(at) << 8 | byte(at + 1);
    };
    if (word(0) != 0xFFD8)
        return {};
    std::size_t at = 2;
    while (byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        if (marker == 0xFF) { // fill before a marker
            ++at;
            continue;
        }
        if (marker < 0 || marker == 0xD9 || marker == 0xDA) // the end, or the data before a frame
            return {};
        // The frame headers: every 0xC0 to 0xCF but the tables (0xC4, 0xC8 and 0xCC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC) {
            const int height = word(at + 5);
            const int width = word(at + 7);
            if (width <= 0 || height <= 0)
                return {};
            return SIZE{width, height};
        }
        const int length = word(at + 2);
        if (length < 2)
            return {};
        at += 2 + static_cast<std::size_t>(length);
    }
    return {};
}

std::span<const BYTE> resourceData(const wchar_t *name)
{
    const HMODULE program = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(program, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (found == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(program, found);
    const void *data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return {};
    return {static_cast<const BYTE *>(data), SizeofResource(program, found)};
}

} // namespace toolkit
