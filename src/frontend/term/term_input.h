#pragma once
// Input of the terminal front end: waits on the terminal and the signal pipe,
// decodes what arrives and hands it to the PC layer's keyboard and mouse.

// Starts reading the terminal `in_fd`.
void term_input_init(int in_fd);
// Sleeps until input, a signal or `timeout_ms` (-1: no limit), then passes on
// what arrived.
void term_input_wait(int timeout_ms);
