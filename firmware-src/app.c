/* Stand-in clock firmware: carries the version marker and answers the reset command on UART0
 * with a watchdog reset, so the bootloader can take the next upload. */
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/wdt.h>
#include <stdint.h>

#ifndef VERSION_DIGITS
#error "VERSION_DIGITS must name the two version digits"
#endif

/* The firmware window reads the two characters after the marker as major and minor version. */
const char version_marker[] __attribute__((used)) PROGMEM = "0x55AA55" VERSION_DIGITS;

static const char reset_command[] PROGMEM = "AT+RST?\r";

int main(void)
{
    UCSR0A = _BV(U2X0);
    UBRR0 = (F_CPU + 4UL * 115200) / (8UL * 115200) - 1; /* rounded: 113636 baud, -1.4 % */
    UCSR0B = _BV(RXEN0) | _BV(TXEN0);
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00);

    uint8_t matched = 0;
    for (;;) {
        loop_until_bit_is_set(UCSR0A, RXC0);
        char c = UDR0;
        if (c == pgm_read_byte(&reset_command[matched]))
            ++matched;
        else
            matched = (c == pgm_read_byte(&reset_command[0])) ? 1 : 0;
        if (pgm_read_byte(&reset_command[matched]) == '\0') {
            wdt_enable(WDTO_15MS);
            for (;;) { }
        }
    }
}
