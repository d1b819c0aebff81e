// Marks a text for the translators' catalogue (po/): the marks expand to the text itself, so a
// marked text can stand in a constant table; xgettext finds it by the mark, and the texts'
// lookup (present/texts.h) translates it where it is shown.
//   N_("text")                 a text with one meaning
//   NC_("context", "text")     a text whose English word has another meaning elsewhere: the
//                              context and the text joined by '\4', as gettext keys them
#pragma once

#define N_(text) text
#define NC_(context, text) context "\004" text
