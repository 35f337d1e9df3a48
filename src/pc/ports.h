#pragma once
// The printer ports and the date file: DOS output names to Linux devices and
// files, and the parallel printers' BIOS status. Of the DOS names only those
// the port menu offers are ever opened: LPT1..LPT3 (/dev/lp0..2), COM1..COM4
// (/dev/ttyS0..3, put in raw mode) and a date file "Fmmdd.DAT" in the working
// directory; the batch tool may also name a file by its path.
#include <cstdint>
#include <string>

#include "pc/file_replace.h"

using PortHandle = int16_t;        // 0..7, -1 none or failure
constexpr int kMaxOpenPorts = 8;

// True for a name of the port menu: "LPT1".."LPT3", "COM1".."COM4", or
// "F%02d%02d.DAT" with a month 01..12 and a day 01..31.
bool port_name_allowed(const char* dos_name);

// Opens a DOS output name for writing, -1 when it isn't allowed or can't be
// opened. A serial device is switched to raw mode (no byte is translated). A
// date file is replaced whole (pc/file_replace.h): its new contents take the
// name only at a successful close.
PortHandle port_open(const char* dos_name);
// Opens a file named by its path for writing (the batch tool's output, not a
// port name), replaced whole like the date file: a link is followed, and
// anything but a regular file the user may write is refused. -1 when it
// can't be made; port_file_failure() then says why.
PortHandle port_open_file(const char* path);
// What refused the last date file or file that failed to open, to be
// written or to be put in place, on the calling thread.
const FileFailure& port_file_failure();
// Writes all `count` bytes unless the device or file fails; returns how many
// were written.
int32_t port_write(PortHandle handle, const uint8_t* bytes, int32_t count);
// Closes the handle. `keep` false: a file's new contents are dropped and any
// earlier file of that name stays as it was. Returns false when a file could
// not be put in place (port_file_failure() says why).
bool port_close(PortHandle handle, bool keep);

// The BIOS printer status byte (interrupt 17h, function 02h) of parallel port
// 0..2, read from the device with LPGETSTATUS: bit 7 not busy, 6 acknowledge,
// 5 out of paper, 4 selected, 3 I/O error, 0 time-out. A device that is
// missing or can't be opened reads 00h (off or not connected). -1 for a port
// outside 0..2.
int port_printer_status(int port);

// The BIOS status byte for a parallel port status register as LPGETSTATUS
// returns it (nAck and nError inverted, bits 0..2 clear).
uint8_t port_bios_status(int status_register);

// Tests only: the device paths behind LPT1..3 and COM1..4; a null array or
// element restores the default path.
void ports_test_set_devices(const char* const lpt_paths[3], const char* const com_paths[4]);
