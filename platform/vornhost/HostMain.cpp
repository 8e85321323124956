// The application object; the entry point is the MFC layer's (mfcs42).
#include "VornHostApp.h"

CVornHostApp theApp;
