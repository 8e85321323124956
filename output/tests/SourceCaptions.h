// The grid's captions as the layout writes them, with the source columns'
// marks, for the tests of the name and comment sources.
#pragma once

#include <string>

const long kSourceGridColumns = 12;

// Column 1 "Band", columns 2 to 12 the string table's captions.
const char* const kPlainCaptions[kSourceGridColumns + 1] = {
    "", "Band", "Output\nFrequency", "Input\nFrequency", "Offset\nDirection", "Callsign", "CTCSS", "DCS",
    "City", "State", "Region", "Repeater Notes", "Sponsor",
};

// The caption of a column while nNameCol and nCommentCol (0 for none) carry
// the marks.
inline std::string MarkedCaption(long nCol, long nNameCol, long nCommentCol)
{
    std::string caption = kPlainCaptions[nCol];
    if (nCol == nNameCol)
        caption += "\n(Name)";
    else if (nCol == nCommentCol)
        caption += "\n(Comment)";
    return caption;
}
