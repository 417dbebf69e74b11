#pragma once
// A result line: faces as their digits alone, joined by " : ", built left to right.
// Its longest form, ten three-digit faces, is 57 characters, so it lives in a fixed buffer.

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace kestrovel::roll {

class ResultLine {
public:
    static constexpr std::string_view kSeparator = " : ";
    static constexpr std::size_t kCapacity = 10 * 3 + 9 * kSeparator.size();

    // Appends the separator first unless this is the first face. A face is 1 .. 100.
    void appendFace(int face) {
        if (size_ != 0) {
            kSeparator.copy(chars_.data() + size_, kSeparator.size());
            size_ += kSeparator.size();
        }
        size_ = static_cast<std::size_t>(
            std::to_chars(chars_.data() + size_, chars_.data() + chars_.size(), face).ptr -
            chars_.data());
    }

    std::string_view text() const { return {chars_.data(), size_}; }

private:
    std::array<char, kCapacity> chars_{};
    std::size_t size_ = 0;
};

} // namespace kestrovel::roll
