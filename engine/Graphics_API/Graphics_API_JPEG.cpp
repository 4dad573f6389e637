// JPEG decoding from memory through libjpeg, always to RGBA8.
#include "engine/Graphics_API/Graphics_API_JPEG.h"

#include "engine/Graphics_API/Graphics_API_Image.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// The whole input is one buffer; running past its end means the file is truncated.
struct JpegSource {
    jpeg_source_mgr base;
    size_t length;
    bool ranOut;
};

const JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

void JpegErrorExit(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    DebugOutput("JPEG error: %s\n", text);
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int)
{
}

void JpegSourceNothing(j_decompress_ptr)
{
}

boolean JpegSourceFill(j_decompress_ptr cinfo)
{
    // No more data: hand the library an end marker so it finishes instead of waiting for more,
    // and note it so an image cut short is refused.
    JpegSource* src = reinterpret_cast<JpegSource*>(cinfo->src);
    src->ranOut = true;
    src->base.next_input_byte = kFakeEnd;
    src->base.bytes_in_buffer = sizeof kFakeEnd;
    return TRUE;
}

void JpegSourceSkip(j_decompress_ptr cinfo, long count)
{
    JpegSource* src = reinterpret_cast<JpegSource*>(cinfo->src);
    if (count <= 0)
        return;
    if (static_cast<unsigned long>(count) > src->base.bytes_in_buffer)
        count = static_cast<long>(src->base.bytes_in_buffer);
    src->base.next_input_byte += count;
    src->base.bytes_in_buffer -= static_cast<size_t>(count);
}

uint8_t ToByte(unsigned v)
{
    return static_cast<uint8_t>(v);
}

// Huffman coding spends at least one bit on every 8 x 8 block of a component it codes, so a file
// holds at most as many blocks of its smallest component as it has bits: a larger size is a lie.
// (Arithmetic coding can spend less, and is not bounded here.)
bool JpegDataCanHold(const jpeg_decompress_struct* cinfo, size_t length)
{
    if (cinfo->arith_code || cinfo->num_components < 1)
        return true;
    uint64_t fewest = UINT64_MAX;
    for (int c = 0; c < cinfo->num_components; c++) {
        const jpeg_component_info& component = cinfo->comp_info[c];
        fewest = std::min(fewest, uint64_t(component.width_in_blocks) * component.height_in_blocks);
    }
    if (fewest <= uint64_t(length) * 8)
        return true;
    DebugOutput("JPEG error: %u x %u image cannot fit in %zu bytes\n", unsigned(cinfo->image_width),
                unsigned(cinfo->image_height), length);
    return false;
}

// The source handed out its invented end marker: what follows is not the file's.
bool JpegRanOut(const JpegSource* src)
{
    if (src->ranOut)
        DebugOutput("JPEG error: data ends early\n");
    return src->ranOut;
}

// Runs between setjmp and libjpeg's longjmp: no C++ objects live here; what must be freed on an
// error is reached through the caller's pointers.
bool JpegRun(jpeg_decompress_struct* cinfo, JpegSource* src, uint8_t* volatile* result, JSAMPLE* volatile* row,
             int* width, int* height)
{
    int status;
    while ((status = jpeg_read_header(cinfo, TRUE)) == JPEG_HEADER_TABLES_ONLY) {
    }
    if (status == JPEG_SUSPENDED)
        return false;
    if (!Image_SizeAllowed(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height)) ||
        !JpegDataCanHold(cinfo, src->length))
        return false;

    // CMYK comes out as CMYK and is converted below; everything else as grey or RGB.
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK;
    else if (cinfo->jpeg_color_space == JCS_GRAYSCALE)
        cinfo->out_color_space = JCS_GRAYSCALE;
    else if (cinfo->num_components == 3)
        cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);

    const int w = static_cast<int>(cinfo->output_width);
    const int h = static_cast<int>(cinfo->output_height);
    const int components = cinfo->output_components;
    if (!Image_SizeAllowed(w, h) || components < 1 || components > 4)
        return false;
    // Adobe's writers store CMYK inverted (255 = no ink), which nearly every CMYK file is.
    const bool inverted = cinfo->saw_Adobe_marker;
    *row = static_cast<JSAMPLE*>(MEM_ALLOC_UNCLEARED(static_cast<size_t>(w) * components));
    *result = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(w) * h * 4));

    while (cinfo->output_scanline < cinfo->output_height) {
        uint8_t* out = *result + static_cast<size_t>(cinfo->output_scanline) * w * 4;
        JSAMPROW rows[1] = {*row};
        // A file cut short is refused at the row where its data ended, not after inventing the rest.
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1 || JpegRanOut(src))
            return false;
        const JSAMPLE* in = rows[0];
        for (int x = 0; x < w; x++, out += 4, in += components) {
            if (components == 1) {
                out[0] = out[1] = out[2] = in[0];
                out[3] = 255;
            } else if (components == 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 255;
            } else if (components == 4 && cinfo->out_color_space == JCS_CMYK) {
                unsigned c = in[0], m = in[1], y = in[2], k = in[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                out[0] = ToByte((c * k + 127) / 255);
                out[1] = ToByte((m * k + 127) / 255);
                out[2] = ToByte((y * k + 127) / 255);
                out[3] = 255;
            } else if (components == 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = in[3];
            }
        }
    }
    jpeg_finish_decompress(cinfo);
    *width = w;
    *height = h;
    return true;
}

} // namespace

uint8_t* JPEG_Decode(const uint8_t* bytes, size_t length, int* width, int* height)
{
    if (!bytes || length == 0)
        return nullptr;
    jpeg_decompress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegErrorExit;
    error.base.emit_message = JpegQuiet;

    JpegSource source{};
    source.base.next_input_byte = bytes;
    source.base.bytes_in_buffer = length;
    source.length = length;
    source.base.init_source = JpegSourceNothing;
    source.base.fill_input_buffer = JpegSourceFill;
    source.base.skip_input_data = JpegSourceSkip;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = JpegSourceNothing;

    // Kept in memory, not in registers, so that the error path still sees them after longjmp.
    uint8_t* volatile result = nullptr;
    JSAMPLE* volatile row = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (row)
            MEM_FREE(row);
        if (result)
            MEM_FREE(result);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.src = &source.base;
    const bool ok = JpegRun(&cinfo, &source, &result, &row, width, height);
    jpeg_destroy_decompress(&cinfo);
    if (row)
        MEM_FREE(row);
    if (!ok) {
        if (result)
            MEM_FREE(result);
        return nullptr;
    }
    return result;
}
