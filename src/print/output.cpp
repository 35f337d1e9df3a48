// The job's buffered output and the byte transforms of graphics data.
#include "print/output.h"

void prn_out_flush(PrnJob& j) {
    if (j.fill > 0 && j.error == 0) {
        if (j.output_bytes)
            j.output_bytes->append(reinterpret_cast<const char*>(j.buffer), static_cast<size_t>(j.fill));
        else if (port_write(j.handle, j.buffer, j.fill) < j.fill)
            j.error = kPrnErrShortWrite;
    }
    j.fill = 0;   // after an error the buffer is emptied without writing
}

void prn_out_byte(PrnJob& j, uint8_t b) {
    if (j.error != 0) return;
    j.buffer[j.fill++] = b;
    if (j.fill == j.buffer_size) prn_out_flush(j);
}

void prn_out_data(PrnJob& j, uint8_t b) {
    const PrinterDef& d = *j.def;
    if (!(d.reverse_bits | d.shift_bits | d.or_mask | d.add_value | d.double_value)) {
        prn_out_byte(j, b);
        return;
    }
    unsigned v = b;
    if (d.reverse_bits) {
        unsigned r = 0;
        for (int i = 0; i < d.bits_per_byte; ++i) r |= ((v >> i) & 1u) << (d.bits_per_byte - 1 - i);
        v = (v & ~((1u << d.bits_per_byte) - 1u)) | r;
    }
    v <<= d.shift_bits;
    v |= d.or_mask;
    v += d.add_value;
    if (v != 0 && v == d.double_value) prn_out_byte(j, static_cast<uint8_t>(v));
    prn_out_byte(j, static_cast<uint8_t>(v));
}
