// Why a run stopped, in the order of the module's numbers (the run_cause
// list of the C++ core, which a test compares with this one whole), and one
// of our own for a module that stopped for any other reason.
export const run_causes = [
  'none',
  'settings_unavailable',
  'setting_invalid',
  'deck_name_too_long',
  'deck_not_opened',
  'deck_unreadable',
  'deck_line_too_long',
  'deck_too_small',
  'sets_cannot_complete',
  'set_file_failed',
  'out_of_memory',
  'internal_error',
];
