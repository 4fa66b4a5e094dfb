// Shared pieces of the fuzz programs: a silent window layer, a reader of the fuzzer's bytes and
// a scratch folder that lives as long as the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "workspace/window_layer.h"

namespace tevra::fuzz {

// Answers every dialog with "cancelled" and keeps the messages it was asked to show.
class SilentWindow : public WindowLayer {
  public:
    std::vector<std::string> messages;
    std::vector<MessageKind> kinds;
    int waitDepth = 0;

    void ShowMessage(const std::string& text, MessageKind kind) override {
        messages.push_back(text);
        kinds.push_back(kind);
    }
    std::optional<std::vector<std::string>> RunOpenDialog(const OpenDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> RunSaveDialog(const SaveDialogRequest&) override {
        return std::nullopt;
    }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
    void SetModeRadio(int, int, int) override {}
    void SetStatusPaneText(int, const std::string&) override {}
    void InvalidateView(bool) override {}
    void DrawProgress(const ProgressFrame&) override {}
};

// Takes values off the front of the fuzzer's bytes; past the end everything reads as zero.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Remaining() const { return m_size - m_pos; }
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // A number in 0..count-1 (count > 0).
    int Pick(int count) { return static_cast<int>(Byte() % static_cast<unsigned>(count)); }
    double Double() {
        std::uint8_t raw[sizeof(double)] = {};
        for (std::uint8_t& b : raw) b = Byte();
        double value;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
    // Whatever is left, as text.
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(m_data + m_pos), m_size - m_pos);
        m_pos = m_size;
        return rest;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A folder made on first use (in the shared-memory folder, or the temporary folder where that
// cannot be written) and removed when the process ends.
const std::string& ScratchFolder();

// Makes a new folder in the first of bases where one can be made; its path, or empty.
std::string MakeScratchFolder(const std::vector<std::string>& bases);

// Writes bytes to a file of the scratch folder and returns its path.
std::string WriteScratchFile(const std::string& name, const std::string& bytes);

// Stops the process with a message when a property of the code under test does not hold, so
// that the fuzzer keeps the input.
void Require(bool condition, const char* what);

}  // namespace tevra::fuzz
