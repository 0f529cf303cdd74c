/* Stand-in UART bootloader: prompts with '?' after a reset until 'u' arrives, answers the
 * information query, then writes one page for each 0x01 after its '@' request until 0x00 ends
 * the upload. Without a request it starts the application after about three seconds when
 * flash holds one. */
#include <avr/boot.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/wdt.h>
#include <stdint.h>

#if defined(__AVR_ATmega1284P__)
/* Window dialect: '!' asks, the fields follow '*', '&' ends the reply. */
#define INFO_CHAR '!'
#define BOOT_START 0x1FC00UL
static const char info_reply[] PROGMEM = "*256,1FC00,atmega1284p,20000000,1.0&";
/* The reply lies above 64 KiB: only ELPM reaches it. */
#define REPLY_BYTE(i) pgm_read_byte_far(pgm_get_far_address(info_reply) + (i))
typedef uint32_t flash_addr_t;
#elif defined(__AVR_ATmega644P__)
#define INFO_CHAR 'i'
#define BOOT_START 0xFC00UL
/* The address as a word address. */
static const char info_reply[] PROGMEM = "&256,7E00,atmega644p,20000000,1.0*";
#define REPLY_BYTE(i) pgm_read_byte(&info_reply[i])
typedef uint16_t flash_addr_t;
#elif defined(__AVR_ATmega328P__)
#define INFO_CHAR 'i'
#define BOOT_START 0x7E00UL
/* The address as a byte address. */
static const char info_reply[] PROGMEM = "&128,7E00,atmega328p,20000000,1.0*";
#define REPLY_BYTE(i) pgm_read_byte(&info_reply[i])
typedef uint16_t flash_addr_t;
#else
#error "unsupported chip"
#endif

/* About 100 ms of polling at 20 MHz. */
#define TICK_POLLS 200000UL

static void put(uint8_t c)
{
    loop_until_bit_is_set(UCSR0A, UDRE0);
    UDR0 = c;
}

/* The next byte, or -1 after ticks of about 100 ms each. */
static int get(uint8_t ticks)
{
    while (ticks--) {
        for (uint32_t n = TICK_POLLS; n; --n)
            if (bit_is_set(UCSR0A, RXC0))
                return UDR0;
    }
    return -1;
}

static void start_application(void)
{
    if (pgm_read_byte(0) == 0xFF)
        return;
    UCSR0B = 0;
    ((void (*)(void))0)();
}

static void write_page(flash_addr_t addr, const uint8_t* data)
{
    if (addr >= BOOT_START)
        return; /* never over the bootloader itself */
    boot_page_erase(addr);
    boot_spm_busy_wait();
    for (uint16_t i = 0; i < SPM_PAGESIZE; i += 2)
        boot_page_fill(addr + i, data[i] | (data[i + 1] << 8));
    boot_page_write(addr);
    boot_spm_busy_wait();
    boot_rww_enable();
}

static void upload(void)
{
    uint8_t page[SPM_PAGESIZE];
    flash_addr_t addr = 0;
    for (;;) {
        put('@');
        int c = get(100);
        if (c != 0x01)
            return; /* 0x00 ends the upload; silence gives up */
        for (uint16_t i = 0; i < SPM_PAGESIZE; ++i) {
            int b = get(10);
            if (b < 0)
                return;
            page[i] = b;
        }
        write_page(addr, page);
        addr += SPM_PAGESIZE;
    }
}

__attribute__((noreturn, noinline)) static void boot(void)
{
    /* A watchdog reset leaves the watchdog running: stop it before anything else. */
    MCUSR = 0;
    wdt_disable();

    UCSR0A = _BV(U2X0);
    UBRR0 = (F_CPU + 4UL * 115200) / (8UL * 115200) - 1; /* rounded: 113636 baud, -1.4 % */
    UCSR0B = _BV(RXEN0) | _BV(TXEN0);
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00);

    for (;;) {
        uint8_t idle = 0;
        for (;;) {
            put('?');
            if (get(1) == 'u')
                break;
            if (++idle >= 30) {
                start_application();
                idle = 0;
            }
        }
        if (get(10) == INFO_CHAR) {
            for (uint8_t i = 0; REPLY_BYTE(i); ++i)
                put(REPLY_BYTE(i));
            for (uint8_t wait = 0; wait < 50; ++wait) {
                int c = get(1);
                if (c == 'w') {
                    upload();
                    start_application();
                    break;
                }
            }
        }
    }
}

#if defined(NO_STARTFILES)
/* Without the C start-up files this is the first code of the section. */
__attribute__((naked, used, section(".vectors"))) void entry(void)
{
    asm volatile("clr __zero_reg__");
    SP = RAMEND;
    boot();
}
#else
int main(void)
{
    boot();
}
#endif
