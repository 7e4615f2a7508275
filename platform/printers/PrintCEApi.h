/* C entry points of the label printing library "PrintCE.dll", loaded at run time from the
   program directory. The program calls only these six; a library that lacks one of them
   cannot be used. Port numbers: PrintCEPorts.h. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PRINTCE_EXPORT __attribute__((visibility("default")))

/* Result of ASCII_Connect when the port is open. */
#define PRINTCE_CONNECTED 1

/* Prepares the library for one label; 1 when it is ready. */
PRINTCE_EXPORT int32_t ASCII_Init(void);
/* Releases what ASCII_Init prepared; 1. */
PRINTCE_EXPORT int32_t ASCII_UnInit(void);
/* Opens the printer on a port number; parameter is a zero-terminated 16-bit text or null.
   PRINTCE_CONNECTED when connected, any other value when nothing may be sent. */
PRINTCE_EXPORT int32_t ASCII_Connect(int32_t port, const uint16_t* parameter);
/* Sends length bytes as they are; the number of bytes sent, negative on failure. */
PRINTCE_EXPORT int32_t ASCII_SendArray(const uint8_t* data, int32_t length);
/* Sends a zero-terminated 16-bit text, each character as one byte; the number of characters
   sent, negative on failure. */
PRINTCE_EXPORT int32_t ASCII_SendString(const uint16_t* text);
/* Closes the port; 1. */
PRINTCE_EXPORT int32_t ASCII_Disconnect(void);

typedef int32_t (*ASCII_Init_t)(void);
typedef int32_t (*ASCII_UnInit_t)(void);
typedef int32_t (*ASCII_Connect_t)(int32_t port, const uint16_t* parameter);
typedef int32_t (*ASCII_SendArray_t)(const uint8_t* data, int32_t length);
typedef int32_t (*ASCII_SendString_t)(const uint16_t* text);
typedef int32_t (*ASCII_Disconnect_t)(void);

#ifdef __cplusplus
}
#endif
