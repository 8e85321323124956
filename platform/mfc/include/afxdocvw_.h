// Frames, views, documents, document templates and dialog data exchange.
// Included at the end of afxwin.h.
#pragma once
