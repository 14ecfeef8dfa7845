/*
 * Defines the single shared error variable, which starts as IMGERR_OK.
 */
#include "imaging/ImageLib.h"

std::int32_t ImgLastError = IMGERR_OK;
