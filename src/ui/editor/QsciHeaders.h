#pragma once

// QScintilla's headers use Qt's bare `signals` and `slots` keywords, which this project
// switches off; they are lent to these headers only.
#ifndef signals
#define signals Q_SIGNALS
#define VORNALO_UNDEF_SIGNALS
#endif
#ifndef slots
#define slots Q_SLOTS
#define VORNALO_UNDEF_SLOTS
#endif

#include <Qsci/qscidocument.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerfortran77.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertcl.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#ifdef VORNALO_UNDEF_SIGNALS
#undef signals
#undef VORNALO_UNDEF_SIGNALS
#endif
#ifdef VORNALO_UNDEF_SLOTS
#undef slots
#undef VORNALO_UNDEF_SLOTS
#endif
