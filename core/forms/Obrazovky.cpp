/*
 * Defines the one shared TObrazovky; its entries start unset.
 */
#include "core/forms/Obrazovky.h"

TObrazovky Obrazovky;
