// The messages between the page and its worker, by name, so that neither side
// spells a type of its own. A failure names the step it happened in.
export const message_types = Object.freeze({
  // page -> worker
  prepare: 'prepare', // {module}: start the module now, for the deal to come
  deal: 'deal', // {module, files, tick}
  count: 'count', // {module, files}
  zip: 'zip', // {names, bytes, ends}
  // worker -> page
  progress: 'progress', // {bytes_read, sets_written, elapsed_ms}
  dealt: 'dealt', // the run's result
  counted: 'counted', // {cards} or {cause, ...}
  zipped: 'zipped', // {blob}
  failed: 'failed', // {step, message}
});

export const failure_steps = Object.freeze({
  start: 'start', // the module could not be started
  deal: 'deal', // the run itself threw
  collect: 'collect', // its result could not be gathered or sent
  count: 'count',
  zip: 'zip',
});
