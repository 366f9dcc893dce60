#pragma once

// The whole kit in one include.
#include "AboutPanel.h"
#include "ArtImage.h"
#include "ArtManifest.h"
#include "ArtSource.h"
#include "ArtStore.h"
#include "ArtStoreCache.h"
#include "AsioNotice.h"
#include "Colours.h"
#include "ControlParameter.h"
#include "EditorBase.h"
#include "Knob.h"
#include "LookAndFeel.h"
#include "Skin.h"
#include "ValueText.h"
#include "ValueWindow.h"
