#pragma once

// Everything of the CLAP ABI that this project declares.

#include "Entry.h"
#include "Events.h"
#include "Extensions.h"
#include "Process.h"
#include "Stream.h"
