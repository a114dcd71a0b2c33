/*
 * Turns float samples into complete WAV or Ogg Vorbis files in memory. The WAV writer lays out its
 * header by hand. The Vorbis writer feeds the encoder in chunks and gathers finished Ogg pages;
 * without the library it is replaced by a stub that returns nothing.
 */
#include "tools/pack/audio_encode.h"

#ifdef VT_PACK_HAVE_VORBIS
#include <vorbis/vorbisenc.h>
#endif

#include <algorithm>
#include <cmath>

namespace pack {

namespace {
// Appends the lowest bytes of v, least significant first, as RIFF requires: 22050 (0x5622) in 4
// bytes becomes 22 56 00 00.
void Le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Tag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

std::vector<std::uint8_t> EncodeWav(const Samples& samples) {
  std::vector<std::uint8_t> out;
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  Tag(out, "RIFF");
  // The size counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  Le(out, 36 + data, 4);
  Tag(out, "WAVE");
  Tag(out, "fmt ");
  Le(out, 16, 4);
  Le(out, 1, 2);  // PCM
  Le(out, 1, 2);  // mono
  Le(out, kSampleRate, 4);
  // Bytes per second: one channel of 2 bytes per sample. The next two fields are bytes per frame
  // and bits per sample.
  Le(out, kSampleRate * 2, 4);
  Le(out, 2, 2);
  Le(out, 16, 2);
  Tag(out, "data");
  Le(out, data, 4);
  for (float s : samples) {
    // Clamping keeps loud samples from wrapping round to the opposite sign; 1.0 becomes 32767 and
    // -1.0 becomes -32767.
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0F, 1.0F) * 32767.0F));
    Le(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

#ifdef VT_PACK_HAVE_VORBIS

bool OggVorbisAvailable() { return true; }

std::vector<std::uint8_t> EncodeOggVorbis(const Samples& samples) {
  std::vector<std::uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, 0.3F) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  auto take = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, comments, codes;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
  // A Vorbis stream must open with these three packets in this order. The flush below closes their
  // pages, so audio starts on a new one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codes);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) take(page);

  constexpr std::size_t kChunk = 4096;
  std::size_t at = 0;
  bool eos = false;
  while (!eos) {
    std::size_t n = std::min(kChunk, samples.size() - at);
    if (n == 0) {
      // Writing zero samples tells the encoder that the input has ended; it then releases its last
      // blocks. Empty input comes here at once.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                samples.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          take(page);
          if (ogg_page_eos(&page) != 0) eos = true;
        }
      }
    }
    // Writes out what is still buffered if no page carried the end mark, and ends the loop.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &page) != 0) take(page);
      eos = true;
    }
  }
  // Torn down in reverse order of setup, as the encoder state refers to vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

#else

bool OggVorbisAvailable() { return false; }
std::vector<std::uint8_t> EncodeOggVorbis(const Samples&) { return {}; }

#endif

}  // namespace pack
