#pragma once
// A job's buffered output (output.cpp): a command byte goes out as it is, a
// graphics data byte through the definition's transforms; a short write
// stops all further output.
#include <cstdint>

#include "print/job.h"

void prn_out_byte(PrnJob& job, uint8_t b);
void prn_out_data(PrnJob& job, uint8_t b);
void prn_out_flush(PrnJob& job);
