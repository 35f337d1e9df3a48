#pragma once
// The command template language (templates.cpp): literal bytes and
// <value format> placeholders sent through a job's output, and the
// positioning template of `||`-separated parts.
#include <cstdint>
#include <string_view>

#include "print/job.h"

void prn_send_template(PrnJob& job, std::string_view tmpl);
void prn_send_position(PrnJob& job, std::string_view tmpl, int32_t x_hundredths, int32_t y_hundredths);
