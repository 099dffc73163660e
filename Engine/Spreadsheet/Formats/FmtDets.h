#pragma once

// What one rendering of a value reports to the display besides its text:
// where fill characters go (a "*" in the code) and which spaces stand for
// the width of another character ("_" and "?"). Made fresh per rendering,
// filled by the renderer, read by the grid.

#include <cstdint>
#include <vector>

namespace kelmo {

class FmtDets final {
public:
    int32_t GetpadPosition() const { return m_padPosition; }
    void SetpadPosition(int32_t position) { m_padPosition = position; }
    char16_t GetpadCharacter() const { return m_padCharacter; }
    void SetpadCharacter(char16_t unit) { m_padCharacter = unit; }

    uint32_t GetcharacterSpaceCount() const { return static_cast<uint32_t>(m_characterSpacePositions.size()); }
    const std::vector<uint32_t>& GetcharacterSpacePositions() const { return m_characterSpacePositions; }
    const std::vector<char16_t>& GetcharacterSpaceCharacters() const { return m_characterSpaceCharacters; }
    // Takes over both arrays; they must be of one length.
    void SetcharacterSpaces(std::vector<uint32_t>&& positions, std::vector<char16_t>&& characters)
    {
        m_characterSpacePositions = std::move(positions);
        m_characterSpaceCharacters = std::move(characters);
        if (m_characterSpaceCharacters.size() != m_characterSpacePositions.size())
            m_characterSpaceCharacters.resize(m_characterSpacePositions.size(), u'0');
    }
    void AddCharacterSpace(uint32_t position, char16_t unit)
    {
        m_characterSpacePositions.push_back(position);
        m_characterSpaceCharacters.push_back(unit);
    }
    void Reset()
    {
        m_padPosition = -1;
        m_padCharacter = 0;
        m_characterSpacePositions.clear();
        m_characterSpaceCharacters.clear();
    }

    bool ValuesAreDefaults() const { return m_padPosition == -1 && m_characterSpacePositions.empty(); }

private:
    int32_t m_padPosition = -1;
    char16_t m_padCharacter = 0;
    std::vector<uint32_t> m_characterSpacePositions;
    std::vector<char16_t> m_characterSpaceCharacters;
};

} // namespace kelmo
