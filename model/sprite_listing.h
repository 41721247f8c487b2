// The .spr sprite listing: every cell as an assembler db line.
#pragma once

#include "model/screen_file.h"

// Writes the listing of the screen image as the next numbered NNNN.spr.
SaveResult saveSpriteListing();
