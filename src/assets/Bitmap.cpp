// Placeholder platform bitmap: an empty image that ignores what it is given to load.
#include "assets/Bitmap.h"

IBitmap* IBitmap::Create()
{
    return new IBitmap();
}

void IBitmap::LoadFromStream(CStream*) {}
