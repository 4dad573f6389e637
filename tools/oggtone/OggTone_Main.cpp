// Writes a short generated tone as an Ogg Vorbis file: the Ogg fixtures of the sound tests and
// benchmarks are made with it, never copied from anywhere.
//
//   oggtone OUTPUT CHANNELS RATE FRAMES [FREQUENCY]
//   oggtone --list FILE       one tone per line of FILE: OUTPUT CHANNELS RATE FRAMES FREQUENCY
//
// Channel 0 is a sine of FREQUENCY Hz (440 by default) at half scale; channel 1 the same at one and a
// half times the frequency, so the two can be told apart. The stream serial number is fixed, so the
// same arguments give the same file.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool WritePages(FILE* out, ogg_stream_state& stream, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (std::fwrite(page.header, 1, size_t(page.header_len), out) != size_t(page.header_len) ||
            std::fwrite(page.body, 1, size_t(page.body_len), out) != size_t(page.body_len))
            return false;
    }
    return true;
}

// Writes one tone; answers the exit status.
int WriteTone(const char* path, int channels, long rate, long frames, double frequency)
{
    if (channels < 1 || channels > 2 || rate < 8000 || rate > 192000 || frames < 0) {
        std::fprintf(stderr, "oggtone: bad arguments\n");
        return 2;
    }
    FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror(path);
        return 1;
    }

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        std::fprintf(stderr, "oggtone: encoder refused the format\n");
        return 1;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20240611);

    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    bool ok = WritePages(out, stream, true);

    const long chunk = 1024;
    const double pi = 3.14159265358979323846;
    for (long done = 0; ok && done <= frames;) {
        const long n = frames - done < chunk ? frames - done : chunk;
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);   // end of stream
            done++;
        } else {
            float** buffers = vorbis_analysis_buffer(&dsp, int(n));
            for (long i = 0; i < n; i++) {
                const double t = double(done + i) / double(rate);
                for (int c = 0; c < channels; c++)
                    buffers[c][i] = float(0.5 * std::sin(2.0 * pi * frequency * (1.0 + 0.5 * c) * t));
            }
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = WritePages(out, stream, false);
            }
        }
    }
    ok = ok && WritePages(out, stream, true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "oggtone: could not write %s\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A list of tones in one run: the stand-in game's sounds are made this way.
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0) {
        FILE* list = std::fopen(argv[2], "r");
        if (!list) {
            std::perror(argv[2]);
            return 1;
        }
        char path[4096];
        int channels;
        long rate, frames;
        double frequency;
        int status = 0;
        int fields;
        while (status == 0 &&
               (fields = std::fscanf(list, "%4095s %d %ld %ld %lf", path, &channels, &rate, &frames, &frequency)) == 5)
            status = WriteTone(path, channels, rate, frames, frequency);
        const bool complete = std::feof(list);
        std::fclose(list);
        if (status == 0 && !complete) {
            std::fprintf(stderr, "oggtone: malformed line in %s\n", argv[2]);
            return 2;
        }
        return status;
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: oggtone OUTPUT CHANNELS RATE FRAMES [FREQUENCY] | oggtone --list FILE\n");
        return 2;
    }
    return WriteTone(argv[1], std::atoi(argv[2]), std::atol(argv[3]), std::atol(argv[4]),
                     argc > 5 ? std::atof(argv[5]) : 440.0);
}
