// The grid rows that Create and Copy hand to the host, in the order both use.
#pragma once

#include <vector>

#include "SpreadSheet.h"

struct COutputRows
{
    // The rows came from the user's selection (which may hold only hidden
    // rows); otherwise they are the grid's shown rows.
    BOOL m_bFromSelection;
    // Row numbers in ascending order, hidden rows left out.
    std::vector<long> m_rows;
};

// The selected rows when the user selected any, else every data row; either
// way without the hidden ones.
COutputRows GetOutputRows(CSpreadSheet& grid);
