#include "io/codecs/exr_codec.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfOutputFile.h>
#include <ImfStringAttribute.h>

#include <cstring>
#include <stdexcept>

namespace tevra::imageio {

namespace {

// The library writes through a stream; this one keeps the bytes.
class MemoryStream : public Imf::OStream {
  public:
    MemoryStream() : Imf::OStream("memory") {}
    void write(const char c[], int n) override {
        if (m_at + static_cast<std::size_t>(n) > m_bytes.size()) m_bytes.resize(m_at + n);
        std::memcpy(m_bytes.data() + m_at, c, static_cast<std::size_t>(n));
        m_at += static_cast<std::size_t>(n);
    }
    uint64_t tellp() override { return m_at; }
    void seekp(uint64_t position) override { m_at = static_cast<std::size_t>(position); }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

  private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

Imf::FrameBuffer Slices(std::vector<float>& samples, const std::vector<std::string>& names,
                        int width) {
    Imf::FrameBuffer frame;
    const std::size_t stride = sizeof(float) * names.size();
    for (std::size_t c = 0; c < names.size(); ++c)
        frame.insert(names[c], Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(samples.data() + c),
                                          stride, stride * static_cast<std::size_t>(width)));
    return frame;
}

}  // namespace

std::vector<std::uint8_t> EncodeFloatExr(const ExrImage& image) {
    const std::size_t count = image.channels.size();
    if (image.width <= 0 || image.height <= 0 || count == 0 ||
        image.samples.size() != static_cast<std::size_t>(image.width) * image.height * count)
        throw std::invalid_argument("OpenEXR picture of a bad shape");
    Imf::Header header(image.width, image.height, 1.0f, Imath::V2f(0, 0), 1.0f, Imf::INCREASING_Y,
                       Imf::ZIP_COMPRESSION);
    for (const std::string& name : image.channels)
        header.channels().insert(name, Imf::Channel(Imf::FLOAT));
    for (const TextEntry& entry : image.text)
        header.insert(entry.key, Imf::StringAttribute(entry.value));
    MemoryStream stream;
    {
        // The library reads the samples through the frame buffer only.
        std::vector<float> samples = image.samples;
        Imf::OutputFile file(stream, header, 1);
        file.setFrameBuffer(Slices(samples, image.channels, image.width));
        file.writePixels(image.height);
    }
    return stream.Take();
}

}  // namespace tevra::imageio
